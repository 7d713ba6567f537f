#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/xml.h"

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define NIMBRIL_XML_SSE2 1
#endif

namespace nimbril {
namespace {

// One table lookup per byte classifies it for every scanning loop of the reader.
enum : std::uint8_t {
  kSpace = 1,       // white space
  kNameStart = 2,   // may begin a name (any byte of a multi-byte character counts)
  kName = 4,        // may continue a name
  kValueStop = 8,   // ends a plain run in an attribute value: quotes, '&', '<', tab, LF, CR
  kTextStop = 16,   // ends a plain run in text: '<', '&', ']', CR
};

constexpr std::array<std::uint8_t, 256> MakeCharClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t v = 0;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= kSpace;
    const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    if (start) v |= kNameStart | kName;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= kName;
    if (c == '"' || c == '\'' || c == '&' || c == '<' || c == '\t' || c == '\n' || c == '\r') v |= kValueStop;
    if (c == '<' || c == '&' || c == ']' || c == '\r') v |= kTextStop;
    t[static_cast<std::size_t>(c)] = v;
  }
  return t;
}

constexpr std::array<std::uint8_t, 256> kCharClasses = MakeCharClasses();

inline bool Is(char c, std::uint8_t cls) { return (kCharClasses[static_cast<unsigned char>(c)] & cls) != 0; }

bool IsSpace(char c) { return Is(c, kSpace); }

// Names are short: a plain loop beats a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

#if defined(NIMBRIL_XML_SSE2)
inline __m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Eq(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
// Bytes 0x00 to 0x1F; the validated input holds only tab, LF and CR among them.
inline __m128i Control(__m128i v) {
  return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
}
inline int StopMask(__m128i v, std::uint8_t cls) {
  __m128i m = _mm_or_si128(Eq(v, '<'), Eq(v, '&'));
  if (cls == kValueStop) {
    m = _mm_or_si128(m, _mm_or_si128(_mm_or_si128(Eq(v, '"'), Eq(v, '\'')), Control(v)));
  } else {
    m = _mm_or_si128(m, _mm_or_si128(Eq(v, ']'), Eq(v, '\r')));
  }
  return _mm_movemask_epi8(m);
}
#endif

// The first byte from p up to end that is of class cls (kValueStop or kTextStop),
// or end. Sixteen bytes at a time where the machine allows; never reads past end.
inline const char* ScanUntil(const char* p, const char* end, std::uint8_t cls) {
#if defined(NIMBRIL_XML_SSE2)
  while (end - p >= 16) {
    const int mask = StopMask(Load16(p), cls);
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (end - p >= 4) {
    if (Is(p[0], cls)) return p;
    if (Is(p[1], cls)) return p + 1;
    if (Is(p[2], cls)) return p + 2;
    if (Is(p[3], cls)) return p + 3;
    p += 4;
  }
  while (p < end && !Is(*p, cls)) ++p;
  return p;
}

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
#if defined(NIMBRIL_XML_SSE2)
    // Sixteen ASCII bytes at a time: no high bit, and below 0x20 only tab, LF, CR.
    if (end - p >= 16) {
      const __m128i v = Load16(reinterpret_cast<const char*>(p));
      if (_mm_movemask_epi8(v) == 0) {
        const int control = _mm_movemask_epi8(Control(v));
        const int allowed =
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(Eq(v, '\t'), Eq(v, '\n')), Eq(v, '\r')));
        if (control != allowed) return false;
        p += 16;
        continue;
      }
    }
#endif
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
  // With a literal, the compare is a few inlined instructions rather than a call.
  bool Starts(std::string_view t) const {
    return s_.size() - pos_ >= t.size() && std::memcmp(s_.data() + pos_, t.data(), t.size()) == 0;
  }
  bool At(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(s_[pos_])) ++pos_;
  }

  std::optional<std::string_view> Name() {
    const std::size_t start = pos_;
    if (AtEnd() || !Is(s_[pos_], kNameStart)) return std::nullopt;
    const char* p = s_.data() + pos_ + 1;
    const char* end = s_.data() + s_.size();
    while (p < end && Is(*p, kName)) ++p;
    pos_ = static_cast<std::size_t>(p - s_.data());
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
    if (!Attributes()) return false;
    if (!Starts("?>")) return false;
    pos_ += 2;
    const auto& attrs = attrs_;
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
    auto entity = [&](std::string_view name, char value) {
      if (!Starts(name)) return false;
      pos_ += name.size();
      out += value;
      return true;
    };
    if (AtEnd()) return false;
    switch (s_[pos_]) {
      case 'l': return entity("lt;", '<');
      case 'g': return entity("gt;", '>');
      case 'a': return entity("amp;", '&') || entity("apos;", '\'');
      case 'q': return entity("quot;", '"');
      default: return false;  // no DTD, so no other entity is declared
    }
  }

  bool AttributeValue(std::string& out) {
    if (AtEnd()) return false;
    const char quote = s_[pos_];
    if (quote != '"' && quote != '\'') return false;
    ++pos_;
    // The usual value has nothing to decode: one scan, one exact copy.
    const char* end = s_.data() + s_.size();
    const char* stop = ScanUntil(s_.data() + pos_, end, kValueStop);
    if (stop == end) return false;
    if (*stop == quote) {
      out.assign(s_.data() + pos_, static_cast<std::size_t>(stop - (s_.data() + pos_)));
      pos_ = static_cast<std::size_t>(stop - s_.data()) + 1;
      return true;
    }
    // One allocation: references only ever shorten the value.
    const std::size_t close = s_.find(quote, pos_);
    if (close == std::string_view::npos) return false;
    out.reserve(close - pos_);
    for (;;) {
      // Copy the plain run in one go; stop at anything that needs a look.
      const std::size_t start = pos_;
      pos_ = static_cast<std::size_t>(ScanUntil(s_.data() + pos_, end, kValueStop) - s_.data());
      out.append(s_.data() + start, pos_ - start);
      if (AtEnd()) return false;
      const char c = s_[pos_];
      if (c == quote) {
        ++pos_;
        return true;
      }
      if (c == '"' || c == '\'') {  // the other quote is plain text here
        out += c;
        ++pos_;
        continue;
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

  // Reads the attributes of a tag into attrs_, which the caller then takes.
  bool Attributes() {
    attrs_.clear();
    // Siblings usually carry as many attributes as the element before them.
    attrs_.reserve(attrs_hint_);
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
      if (!At('=')) return false;
      ++pos_;
      SkipSpace();
      for (const auto& a : attrs_) {
        if (SameName(a.name, *name)) return false;
      }
      attrs_.emplace_back();
      attrs_.back().name.assign(*name);
      if (!AttributeValue(attrs_.back().value)) return false;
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
    const char* end = s_.data() + s_.size();
    while (!AtEnd() && s_[pos_] != '<') {
      const std::size_t start = pos_;
      pos_ = static_cast<std::size_t>(ScanUntil(s_.data() + pos_, end, kTextStop) - s_.data());
      if (!significant) {
        for (std::size_t i = start; i < pos_; ++i) {
          if (!IsSpace(s_[i])) {
            significant = true;
            break;
          }
        }
      }
      out.append(s_.data() + start, pos_ - start);
      if (AtEnd() || s_[pos_] == '<') break;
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
      out += c;  // a ']' that does not close anything
      significant = true;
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
    if (!Attributes()) return nullptr;
    if (!attrs_.empty()) {
      attrs_hint_ = attrs_.size() < kMaxAttrsHint ? attrs_.size() : kMaxAttrsHint;
      e->AdoptAttributes(std::move(attrs_));
      attrs_ = {};
    }
    if (Starts("/>")) {
      pos_ += 2;
      return e;
    }
    if (!At('>')) return nullptr;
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
        if (!end_name || !SameName(*end_name, *name)) return nullptr;
        SkipSpace();
        if (!At('>')) return nullptr;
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
        for (std::size_t i = pos_; i < close;) {
          // Only up to the section's end, so that many sections stay linear.
          const void* cr = std::memchr(s_.data() + i, '\r', close - i);
          const std::size_t run_end =
              cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - s_.data()) : close;
          text.append(s_.data() + i, run_end - i);
          if (run_end == close) break;
          text += '\n';
          i = run_end + 1;
          if (i < close && s_[i] == '\n') ++i;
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
  // The attributes of the tag being read, handed whole to its element; the next
  // list starts with room for as many as the last one had, within reason.
  std::vector<XmlAttribute> attrs_;
  std::size_t attrs_hint_ = 4;
  static constexpr std::size_t kMaxAttrsHint = 16;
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
