#include <string>

#include "base/xml.h"

namespace nimbril {
namespace {

void AppendCharRef(std::string& out, unsigned char c) {
  out += "&#";
  out += std::to_string(static_cast<int>(c));
  out += ';';
}

// Control characters become references so that they survive the reader's
// normalisation of white space inside attribute values.
void AppendEscaped(std::string& out, std::string_view s, bool attribute) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) out += "&quot;";
        else out += '"';
        break;
      default:
        if (c < 0x20 && (attribute || (c != '\t' && c != '\n'))) {
          AppendCharRef(out, c);
        } else {
          out += ch;
        }
    }
  }
}

std::string_view TrimLayout(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

void AppendIndent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

void AppendStartTag(std::string& out, const XmlElement& e) {
  out += '<';
  out += e.name();
  for (const auto& a : e.attributes()) {
    out += ' ';
    out += a.name;
    out += "=\"";
    AppendEscaped(out, a.value, true);
    out += '"';
  }
}

void AppendElement(std::string& out, const XmlElement& e, int depth) {
  AppendIndent(out, depth);
  AppendStartTag(out, e);
  const auto& contents = e.contents();
  if (contents.empty()) {
    out += "/>\r\n";
    return;
  }
  if (!e.HasChildElements()) {
    // Text only: kept on the element's line so that its value is not padded. Text of
    // white space alone is written as references, which the reader keeps.
    out += '>';
    for (const auto& c : contents) {
      if (TrimLayout(c.text).empty()) {
        for (const char ch : c.text) AppendCharRef(out, static_cast<unsigned char>(ch));
      } else {
        AppendEscaped(out, c.text, false);
      }
    }
    out += "</";
    out += e.name();
    out += ">\r\n";
    return;
  }
  out += ">\r\n";
  for (const auto& c : contents) {
    if (c.element) {
      AppendElement(out, *c.element, depth + 1);
    } else if (!TrimLayout(c.text).empty()) {
      // Text between elements takes its own line; the padding around it is the
      // layout's, not the value's, so it is not written back.
      AppendIndent(out, depth + 1);
      AppendEscaped(out, TrimLayout(c.text), false);
      out += "\r\n";
    }
  }
  AppendIndent(out, depth);
  out += "</";
  out += e.name();
  out += ">\r\n";
}

}  // namespace

std::string WriteXml(const XmlElement& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  AppendElement(out, root, 0);
  return out;
}

}  // namespace nimbril
