#pragma once
// Byte classes and block scanning shared by the XML reader's checks and its parser.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define NIMBRIL_XML_SSE2 1
#endif

namespace nimbril::xml_scan {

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

inline constexpr std::array<std::uint8_t, 256> kCharClasses = MakeCharClasses();

inline bool Is(char c, std::uint8_t cls) { return (kCharClasses[static_cast<unsigned char>(c)] & cls) != 0; }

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
inline char* ScanUntil(char* p, const char* end, std::uint8_t cls) {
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

}  // namespace nimbril::xml_scan
