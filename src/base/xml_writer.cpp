#include <array>
#include <cstdint>
#include <string>

#include "base/xml.h"

namespace nimbril {
namespace {

enum : std::uint8_t {
  kEscapeInText = 1,
  kEscapeInAttribute = 2,
};

// Markup characters are always escaped. Tab, LF and CR become references in
// attribute values so that they survive the reader's normalisation of white space
// there; text keeps its literal tabs and line feeds. Other control characters
// cannot be carried at all: the tree never holds them, and the writer drops them
// should one come its way.
constexpr std::array<std::uint8_t, 256> MakeEscapes() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) {
    t[static_cast<std::size_t>(c)] = kEscapeInAttribute;
    if (c != '\t' && c != '\n') t[static_cast<std::size_t>(c)] |= kEscapeInText;
  }
  for (const char c : {'&', '<', '>'}) t[static_cast<unsigned char>(c)] = kEscapeInText | kEscapeInAttribute;
  t['"'] = kEscapeInAttribute;
  return t;
}

constexpr std::array<std::uint8_t, 256> kEscapes = MakeEscapes();

void AppendCharRef(std::string& out, unsigned char c) {
  out += "&#";
  if (c >= 100) out += static_cast<char>('0' + c / 100);
  if (c >= 10) out += static_cast<char>('0' + c / 10 % 10);
  out += static_cast<char>('0' + c % 10);
  out += ';';
}

void AppendEscaped(std::string& out, std::string_view s, bool attribute) {
  const std::uint8_t escape = attribute ? kEscapeInAttribute : kEscapeInText;
  std::size_t plain = 0;  // start of the run not yet written
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((kEscapes[c] & escape) == 0) continue;
    out.append(s.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t':
      case '\n':
      case '\r': AppendCharRef(out, c); break;
      default: break;  // not an XML character
    }
  }
  out.append(s.data() + plain, s.size() - plain);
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
  const auto contents = e.contents();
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
