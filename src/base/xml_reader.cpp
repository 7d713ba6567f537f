#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/text.h"
#include "base/xml.h"
#include "base/xml_arena.h"
#include "base/xml_encoding.h"
#include "base/xml_scan.h"

namespace nimbril {
namespace {

using xml_scan::Is;
using xml_scan::kName;
using xml_scan::kNameStart;
using xml_scan::kSpace;
using xml_scan::kTextStop;
using xml_scan::kValueStop;
using xml_scan::ScanUntil;

bool IsSpace(char c) { return Is(c, kSpace); }

// Names are short: a plain loop beats a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A value or a text being decoded where it stands. Decoding only ever shortens
// (a reference is longer than its character, CR LF becomes one byte), so the
// result is written over bytes that have already been read.
class InPlaceRun {
 public:
  bool empty() const { return out_ == begin_; }
  std::string_view view() const { return {begin_, static_cast<std::size_t>(out_ - begin_)}; }

  // The run starts at the first byte given to it.
  void StartAt(char* source) {
    if (begin_ == nullptr) begin_ = out_ = source;
  }
  // Bytes at source, which lies at or after the end of the run so far.
  void Append(char* source, std::size_t n) {
    StartAt(source);
    if (out_ != source) std::memmove(out_, source, n);
    out_ += n;
  }
  // For what replaces bytes that StartAt has already seen and the reader passed.
  void Put(char c) { *out_++ = c; }
  void PutUtf8(char32_t c) { out_ += EncodeUtf8(c, out_); }

 private:
  char* begin_ = nullptr;
  char* out_ = nullptr;
};

}  // namespace

// Recursive-descent reader over validated UTF-8 in a writable copy that the tree
// keeps: names and plain values are views into it, and the rest is decoded in place.
// Every step checks the end first; the first error stops everything.
class XmlReader {
 public:
  XmlReader(char* text, std::size_t size) : p_(text), end_(text + size) {}

  std::unique_ptr<XmlElement> Document(std::unique_ptr<XmlArena> arena) {
    if (Starts("<?xml") && Left() > 5 && IsSpace(p_[5])) {
      p_ += 5;
      if (!Declaration()) return nullptr;
    }
    if (!Misc() || !At('<')) return nullptr;
    std::unique_ptr<XmlElement> root(new XmlElement(std::move(arena)));
    arena_ = root->arena_;
    if (!Element(*root, 1) || !Misc() || p_ != end_) return nullptr;
    return root;
  }

 private:
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
  bool AtEnd() const { return p_ == end_; }
  // With a literal, the compare is a few inlined instructions rather than a call.
  bool Starts(std::string_view t) const { return Left() >= t.size() && std::memcmp(p_, t.data(), t.size()) == 0; }
  bool At(char c) const { return p_ != end_ && *p_ == c; }
  void SkipSpace() {
    while (p_ != end_ && IsSpace(*p_)) ++p_;
  }
  // The first t at or after the current byte, or null.
  char* Find(std::string_view t) const {
    const std::size_t at = std::string_view(p_, Left()).find(t);
    return at == std::string_view::npos ? nullptr : p_ + at;
  }

  // Empty when there is no name here.
  std::string_view Name() {
    if (AtEnd() || !Is(*p_, kNameStart)) return {};
    char* start = p_++;
    while (p_ != end_ && Is(*p_, kName)) ++p_;
    return {start, static_cast<std::size_t>(p_ - start)};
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
    p_ += 2;
    if (attrs_.empty() || attrs_[0].name != "version" || !attrs_[0].value.starts_with("1.")) return false;
    for (std::size_t i = 1; i < attrs_.size(); ++i) {
      if (attrs_[i].name != "encoding" && attrs_[i].name != "standalone") return false;
    }
    return true;
  }

  bool Comment() {
    p_ += 4;
    char* close = Find("--");
    if (close == nullptr || end_ - close <= 2 || close[2] != '>') return false;
    p_ = close + 3;
    return true;
  }

  bool ProcessingInstruction() {
    p_ += 2;
    const std::string_view t = Name();
    if (t.empty()) return false;
    // "xml" in any case is reserved for the declaration at the very start.
    if (t.size() == 3 && (t[0] | 0x20) == 'x' && (t[1] | 0x20) == 'm' && (t[2] | 0x20) == 'l') {
      return false;
    }
    char* close = Find("?>");
    if (close == nullptr) return false;
    if (close != p_ && !IsSpace(*p_)) return false;
    p_ = close + 2;
    return true;
  }

  // "&...;" here, decoded into out.
  bool Reference(InPlaceRun& out) {
    out.StartAt(p_);
    ++p_;
    if (At('#')) {
      ++p_;
      const bool hex = At('x');
      if (hex) ++p_;
      char32_t value = 0;
      std::size_t digits = 0;
      while (!AtEnd() && *p_ != ';') {
        const char c = *p_;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
        if (value > 0x10FFFF) return false;
        ++digits;
        ++p_;
      }
      if (AtEnd() || digits == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
      ++p_;
      // Earlier saves wrote control characters as references: they read as dropped,
      // the rule the tree applies to every value it is given.
      if (IsXmlChar(value)) out.PutUtf8(value);
      return true;
    }
    auto entity = [&](std::string_view name, char value) {
      if (!Starts(name)) return false;
      p_ += name.size();
      out.Put(value);
      return true;
    };
    if (AtEnd()) return false;
    switch (*p_) {
      case 'l': return entity("lt;", '<');
      case 'g': return entity("gt;", '>');
      case 'a': return entity("amp;", '&') || entity("apos;", '\'');
      case 'q': return entity("quot;", '"');
      default: return false;  // no DTD, so no other entity is declared
    }
  }

  bool AttributeValue(std::string_view& value) {
    if (AtEnd()) return false;
    const char quote = *p_;
    if (quote != '"' && quote != '\'') return false;
    char* start = ++p_;
    // The usual value has nothing to decode: one scan, and the bytes stay where they are.
    char* stop = ScanUntil(p_, end_, kValueStop);
    if (stop == end_) return false;
    if (*stop == quote) {
      value = {start, static_cast<std::size_t>(stop - start)};
      p_ = stop + 1;
      return true;
    }
    InPlaceRun out;
    for (;;) {
      // Keep the plain run; stop at anything that needs a look.
      char* run = p_;
      p_ = ScanUntil(p_, end_, kValueStop);
      out.Append(run, static_cast<std::size_t>(p_ - run));
      if (AtEnd()) return false;
      const char c = *p_;
      if (c == quote) {
        ++p_;
        value = out.view();
        return true;
      }
      if (c == '"' || c == '\'') {  // the other quote is plain text here
        ++p_;
        out.Put(c);
        continue;
      }
      if (c == '<') return false;
      if (c == '&') {
        if (!Reference(out)) return false;
        continue;
      }
      // Literal line ends and tabs in a value read as spaces; CR LF is one.
      if (c == '\r' && Left() > 1 && p_[1] == '\n') ++p_;
      ++p_;
      out.Put(' ');
    }
  }

  // Reads the attributes of a tag into attrs_.
  bool Attributes() {
    attrs_.clear();
    for (;;) {
      const char* before = p_;
      SkipSpace();
      if (AtEnd()) return false;
      const char c = *p_;
      if (c == '>' || c == '/' || c == '?') return true;
      if (p_ == before) return false;  // attributes are separated by white space
      const std::string_view name = Name();
      if (name.empty()) return false;
      SkipSpace();
      if (!At('=')) return false;
      ++p_;
      SkipSpace();
      for (const XmlAttribute& a : attrs_) {
        if (SameName(a.name, name)) return false;
      }
      std::string_view value;
      if (!AttributeValue(value)) return false;
      attrs_.push_back({name, value});
    }
  }

  // Text between tags: references resolved, line ends normalised. Notes whether the
  // run held anything but literal white space.
  bool Text(InPlaceRun& out, bool& significant) {
    if (!significant && out.empty()) {
      // The usual run between two tags: layout white space, dropped unread.
      char* i = p_;
      while (i != end_ && IsSpace(*i)) ++i;
      if (i != end_ && *i == '<') {
        p_ = i;
        return true;
      }
    }
    while (!AtEnd() && *p_ != '<') {
      char* run = p_;
      p_ = ScanUntil(p_, end_, kTextStop);
      if (!significant) {
        for (const char* i = run; i < p_; ++i) {
          if (!IsSpace(*i)) {
            significant = true;
            break;
          }
        }
      }
      out.Append(run, static_cast<std::size_t>(p_ - run));
      if (AtEnd() || *p_ == '<') break;
      const char c = *p_;
      if (c == '&') {
        const std::size_t before = out.view().size();
        if (!Reference(out)) return false;
        // A dropped character leaves nothing, and nothing is not text.
        if (out.view().size() != before) significant = true;
        continue;
      }
      if (c == ']' && Starts("]]>")) return false;
      if (c == '\r') {
        if (Left() > 1 && p_[1] == '\n') ++p_;
        ++p_;
        out.Put('\n');
        continue;
      }
      ++p_;
      out.Put(c);  // a ']' that does not close anything
      significant = true;
    }
    return true;
  }

  // "<![CDATA[" here: the section's bytes join the text, line ends normalised.
  bool CData(InPlaceRun& out) {
    p_ += 9;
    char* close = Find("]]>");
    if (close == nullptr) return false;
    for (char* i = p_; i < close;) {
      // Only up to the section's end, so that many sections stay linear.
      char* cr = static_cast<char*>(std::memchr(i, '\r', static_cast<std::size_t>(close - i)));
      char* run_end = cr ? cr : close;
      out.Append(i, static_cast<std::size_t>(run_end - i));
      if (run_end == close) break;
      out.Put('\n');
      i = run_end + 1;
      if (i < close && *i == '\n') ++i;
    }
    p_ = close + 3;
    return true;
  }

  // A copy of the reader's list in the tree's storage.
  template <typename T>
  XmlElement::List<T> Store(const T* items, std::size_t n) {
    XmlElement::List<T> list;
    list.data = arena_->AllocateArray<T>(n);
    std::memcpy(static_cast<void*>(list.data), items, n * sizeof(T));
    list.size = list.capacity = static_cast<std::uint32_t>(n);
    return list;
  }

  XmlElement* NewChild(XmlElement& parent) {
    void* place = arena_->Allocate(sizeof(XmlElement), alignof(XmlElement));
    return ::new (place) XmlElement(arena_, &parent, {});
  }

  // The element whose '<' is here, read into e.
  bool Element(XmlElement& e, int depth) {
    if (depth > kXmlMaxDepth) return false;
    ++p_;  // '<'
    const std::string_view name = Name();
    if (name.empty()) return false;
    e.name_ = name;
    if (!Attributes()) return false;
    if (!attrs_.empty()) e.attributes_ = Store(attrs_.data(), attrs_.size());
    if (Starts("/>")) {
      p_ += 2;
      return true;
    }
    if (!At('>')) return false;
    ++p_;

    // This element's contents gather at the end of pending_ until its end tag.
    const std::size_t first = pending_.size();
    InPlaceRun text;
    bool significant = false;
    auto flush_text = [&] {
      if (significant) pending_.push_back({nullptr, text.view()});
      text = {};
      significant = false;
    };
    for (;;) {
      if (AtEnd()) return false;
      if (*p_ != '<') {
        if (!Text(text, significant)) return false;
        continue;
      }
      if (Starts("</")) {
        p_ += 2;
        if (!SameName(Name(), name)) return false;
        SkipSpace();
        if (!At('>')) return false;
        ++p_;
        flush_text();
        if (pending_.size() > first) {
          e.contents_ = Store(pending_.data() + first, pending_.size() - first);
          pending_.resize(first);
        }
        return true;
      }
      if (Starts("<!--")) {
        if (!Comment()) return false;
      } else if (Starts("<![CDATA[")) {
        if (!CData(text)) return false;
        significant = true;
      } else if (Starts("<?")) {
        if (!ProcessingInstruction()) return false;
      } else if (Starts("<!")) {
        return false;
      } else {
        flush_text();
        XmlElement* child = NewChild(e);
        if (!Element(*child, depth + 1)) return false;
        pending_.push_back({child, {}});
      }
    }
  }

  char* p_;
  char* const end_;
  XmlArena* arena_ = nullptr;
  // The attributes of the tag being read, and the contents of the open elements.
  std::vector<XmlAttribute> attrs_;
  std::vector<XmlContent> pending_;
};

namespace {

// A file without a mark whose declaration names an 8-bit code page the program
// knows, as UTF-8; null when the bytes are to be read as UTF-8 themselves.
std::optional<std::string> FromDeclaredCodePage(std::string_view bytes) {
  const std::string_view name = DeclaredXmlEncoding(bytes);
  if (name.empty()) return std::nullopt;
  const int code_page = CodePageOfEncodingName(name);
  if (code_page == 0 || code_page == kCodePageUtf8) return std::nullopt;
  const std::optional<std::wstring> text = CodePageToWide(code_page, bytes);
  if (!text) return std::nullopt;
  return WideToUtf8(*text);
}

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
  } else if (auto decoded = FromDeclaredCodePage(bytes)) {
    // An 8-bit code page can grow to three bytes a character in UTF-8.
    if (decoded->size() > kXmlMaxBytes) return nullptr;
    converted = std::move(*decoded);
    utf8 = converted;
  }
  if (!IsValidXmlUtf8(utf8)) {
    auto cleaned = DropXmlNoncharacters(utf8);
    if (!cleaned) return nullptr;
    converted = std::move(*cleaned);
    utf8 = converted;
  }
  auto arena = std::make_unique<XmlArena>();
  // Room for the copy and for the nodes, which take up to about twice the room of
  // the text they come from.
  arena->ExpectBytes(3 * utf8.size());
  char* text = arena->CopyBytes(utf8);
  return XmlReader(text, utf8.size()).Document(std::move(arena));
}

}  // namespace nimbril
