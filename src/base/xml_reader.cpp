#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/xml.h"

namespace nimbril {
namespace {

bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// True when the bytes are UTF-8 made only of characters XML allows.
bool IsValidXmlUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // Eight plain ASCII bytes at a time: no high bit and nothing below 0x20.
    if (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      constexpr std::uint64_t kOnes = 0x0101010101010101ull;
      constexpr std::uint64_t kHigh = 0x8080808080808080ull;
      if (((w | (w - kOnes * 0x20)) & kHigh) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char b = *p;
    if (b < 0x80) {
      if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
      ++p;
      continue;
    }
    int len;
    char32_t c;
    char32_t min;
    if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; min = 0x10000; }
    else return false;
    if (end - p < len) return false;
    for (int k = 1; k < len; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (p[k] & 0x3F);
    }
    if (c < min || !IsXmlChar(c)) return false;
    p += len;
  }
  return true;
}

// UTF-16 bytes after the mark to UTF-8; lone surrogates and an odd length fail.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t d = unit(i + 2);
      if (d < 0xDC00 || d > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return IsNameStart(ch) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Recursive-descent reader over validated UTF-8. Every step checks the end first;
// the first error stops everything.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  std::unique_ptr<XmlElement> Document() {
    if (Starts("<?xml") && pos_ + 5 < s_.size() && IsSpace(s_[pos_ + 5])) {
      pos_ += 5;
      if (!Declaration()) return nullptr;
    }
    if (!Misc()) return nullptr;
    if (!Starts("<")) return nullptr;
    auto root = Element(1);
    if (!root || !Misc() || pos_ != s_.size()) return nullptr;
    return root;
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Starts(std::string_view t) const { return s_.compare(pos_, t.size(), t) == 0; }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(s_[pos_])) ++pos_;
  }

  std::optional<std::string_view> Name() {
    const std::size_t start = pos_;
    if (AtEnd() || !IsNameStart(s_[pos_])) return std::nullopt;
    ++pos_;
    while (!AtEnd() && IsNameChar(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }

  // Comments, processing instructions and white space around the root element.
  bool Misc() {
    for (;;) {
      SkipSpace();
      if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (Starts("<?")) {
        if (!ProcessingInstruction()) return false;
      } else {
        return true;  // "<!DOCTYPE" and anything else are left for the caller to refuse
      }
    }
  }

  bool Declaration() {
    XmlElement pseudo("xml");
    if (!Attributes(pseudo)) return false;
    if (!Starts("?>")) return false;
    pos_ += 2;
    const auto& attrs = pseudo.attributes();
    if (attrs.empty() || attrs[0].name != "version" || attrs[0].value.rfind("1.", 0) != 0) return false;
    for (std::size_t i = 1; i < attrs.size(); ++i) {
      if (attrs[i].name != "encoding" && attrs[i].name != "standalone") return false;
    }
    return true;
  }

  bool Comment() {
    pos_ += 4;
    const std::size_t close = s_.find("--", pos_);
    if (close == std::string_view::npos || close + 2 >= s_.size() || s_[close + 2] != '>') return false;
    pos_ = close + 3;
    return true;
  }

  bool ProcessingInstruction() {
    pos_ += 2;
    const auto target = Name();
    if (!target) return false;
    // "xml" in any case is reserved for the declaration at the very start.
    const std::string_view t = *target;
    if (t.size() == 3 && (t[0] | 0x20) == 'x' && (t[1] | 0x20) == 'm' && (t[2] | 0x20) == 'l') {
      return false;
    }
    const std::size_t close = s_.find("?>", pos_);
    if (close == std::string_view::npos) return false;
    if (close != pos_ && !IsSpace(s_[pos_])) return false;
    pos_ = close + 2;
    return true;
  }

  // "&...;" at pos_, appended to out as UTF-8.
  bool Reference(std::string& out) {
    ++pos_;
    if (Starts("#")) {
      ++pos_;
      const bool hex = Starts("x");
      if (hex) ++pos_;
      char32_t value = 0;
      std::size_t digits = 0;
      while (!AtEnd() && s_[pos_] != ';') {
        const char c = s_[pos_];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
        if (value > 0x10FFFF) return false;
        ++digits;
        ++pos_;
      }
      if (AtEnd() || digits == 0 || !IsXmlChar(value)) return false;
      ++pos_;
      AppendUtf8(out, value);
      return true;
    }
    static constexpr struct { std::string_view name; char value; } kEntities[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& e : kEntities) {
      if (Starts(e.name)) {
        pos_ += e.name.size();
        out += e.value;
        return true;
      }
    }
    return false;  // no DTD, so no other entity is declared
  }

  bool AttributeValue(std::string& out) {
    if (AtEnd()) return false;
    const char quote = s_[pos_];
    if (quote != '"' && quote != '\'') return false;
    ++pos_;
    // One allocation: references only ever shorten the value.
    const std::size_t close = s_.find(quote, pos_);
    if (close == std::string_view::npos) return false;
    out.reserve(close - pos_);
    for (;;) {
      // Copy the plain run in one go; stop at anything that needs a look.
      const std::size_t start = pos_;
      while (!AtEnd()) {
        const char c = s_[pos_];
        if (c == quote || c == '&' || c == '<' || c == '\t' || c == '\n' || c == '\r') break;
        ++pos_;
      }
      out.append(s_.data() + start, pos_ - start);
      if (AtEnd()) return false;
      const char c = s_[pos_];
      if (c == quote) {
        ++pos_;
        return true;
      }
      if (c == '<') return false;
      if (c == '&') {
        if (!Reference(out)) return false;
        continue;
      }
      // Literal line ends and tabs in a value read as spaces; CR LF is one.
      if (c == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
      out += ' ';
      ++pos_;
    }
  }

  bool Attributes(XmlElement& e) {
    for (;;) {
      const std::size_t before = pos_;
      SkipSpace();
      if (AtEnd()) return false;
      const char c = s_[pos_];
      if (c == '>' || c == '/' || c == '?') return true;
      if (pos_ == before) return false;  // attributes are separated by white space
      const auto name = Name();
      if (!name) return false;
      SkipSpace();
      if (!Starts("=")) return false;
      ++pos_;
      SkipSpace();
      if (e.FindAttribute(*name)) return false;
      std::string value;
      if (!AttributeValue(value)) return false;
      e.AppendAttribute(std::string(*name), std::move(value));
    }
  }

  // Text between tags: references resolved, line ends normalised. Returns whether
  // the run held anything but literal white space.
  bool Text(std::string& out, bool& significant) {
    if (!significant && out.empty()) {
      // The usual run between two tags: layout white space, dropped unread.
      std::size_t i = pos_;
      while (i < s_.size() && IsSpace(s_[i])) ++i;
      if (i < s_.size() && s_[i] == '<') {
        pos_ = i;
        return true;
      }
    }
    while (!AtEnd() && s_[pos_] != '<') {
      const char c = s_[pos_];
      if (c == '&') {
        if (!Reference(out)) return false;
        significant = true;
        continue;
      }
      if (c == ']' && Starts("]]>")) return false;
      if (c == '\r') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
        out += '\n';
        ++pos_;
        continue;
      }
      if (!IsSpace(c)) significant = true;
      out += c;
      ++pos_;
    }
    return true;
  }

  std::unique_ptr<XmlElement> Element(int depth) {
    if (depth > kXmlMaxDepth) return nullptr;
    ++pos_;  // '<'
    const auto name = Name();
    if (!name) return nullptr;
    auto e = std::make_unique<XmlElement>(std::string(*name));
    e->ReserveAttributes(8);
    if (!Attributes(*e)) return nullptr;
    if (Starts("/>")) {
      pos_ += 2;
      return e;
    }
    if (!Starts(">")) return nullptr;
    ++pos_;

    std::string text;
    bool significant = false;
    auto flush_text = [&] {
      if (significant) e->AppendText(std::move(text));
      text.clear();
      significant = false;
    };
    for (;;) {
      if (AtEnd()) return nullptr;
      if (s_[pos_] != '<') {
        if (!Text(text, significant)) return nullptr;
        continue;
      }
      if (Starts("</")) {
        pos_ += 2;
        const auto end_name = Name();
        if (!end_name || *end_name != *name) return nullptr;
        SkipSpace();
        if (!Starts(">")) return nullptr;
        ++pos_;
        flush_text();
        return e;
      }
      if (Starts("<!--")) {
        if (!Comment()) return nullptr;
      } else if (Starts("<![CDATA[")) {
        pos_ += 9;
        const std::size_t close = s_.find("]]>", pos_);
        if (close == std::string_view::npos) return nullptr;
        for (std::size_t i = pos_; i < close; ++i) {
          const char c = s_[i];
          if (c == '\r') {
            if (i + 1 < close && s_[i + 1] == '\n') ++i;
            text += '\n';
          } else {
            text += c;
          }
        }
        significant = true;
        pos_ = close + 3;
      } else if (Starts("<?")) {
        if (!ProcessingInstruction()) return nullptr;
      } else if (Starts("<!")) {
        return nullptr;
      } else {
        flush_text();
        auto child = Element(depth + 1);
        if (!child) return nullptr;
        e->AppendElement(std::move(child));
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<XmlElement> ParseXml(std::string_view bytes) {
  if (bytes.size() > kXmlMaxBytes) return nullptr;
  std::string converted;
  std::string_view utf8 = bytes;
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    auto decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    if (!decoded) return nullptr;
    converted = std::move(*decoded);
    utf8 = converted;
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    utf8 = bytes.substr(3);
  }
  if (!IsValidXmlUtf8(utf8)) return nullptr;
  return Reader(utf8).Document();
}

}  // namespace nimbril
