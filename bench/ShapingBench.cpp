// Shaping 10,000 Arabic lines (Localization::TransformArabicString) against libfribidi's joining and
// Arabic shaping of the same lines.
//
// The comparison:
// - Same lines: 10,000 UTF-8 lines of 2 to 9 Arabic words (letters that join on both sides or on one,
//   hamza, lam-alef pairs, combining marks), with a Latin word or a number in one line of three and
//   punctuation.
// - Ours: each line to its shaped letters and two mark lines, each in visual order, as UTF-8, into one
//   result whose strings keep their storage from line to line (as the load of a language shapes).
// - libfribidi: each line decoded from UTF-8, its bidi and joining types, the joining (fribidi_join_arabic,
//   at a right-to-left level), the shaping with the Arabic flags (presentation forms and lam-alef
//   ligatures), and the shaped line encoded as UTF-8 again; its buffers are made once, outside the
//   timing, and only grown. No reordering: libfribidi does less than ours (no mark lines, no visual
//   order), which is the reference's advantage.
// - Paired timing (PairedTiming.h): each iteration times both in turns after a warm-up run; each side
//   keeps its fastest iteration.
// Counters per line: ours_ns, fribidi_ns, and x_fribidi = libfribidi's time over ours (target: no
// slower, x_fribidi >= 1).

#include <fribidi.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/PairedTiming.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using RQTools::Localization;

constexpr int c_LineCount = 10000;

// clang-format off
constexpr std::string_view c_Words[] = {
    "\u0643\u062a\u0627\u0628", "\u0645\u062f\u064a\u0646\u0629", "\u0627\u0644\u0633\u0644\u0627\u0645",
    "\u0634\u0627\u0631\u0639", "\u0645\u064a\u0646\u0627\u0621", "\u0642\u062f\u064a\u0645",
    "\u0644\u0627\u0639\u0628", "\u0645\u064e\u062f\u0652\u0631\u064e\u0633\u064e\u0629",
    "\u0633\u0624\u0627\u0644", "\u062c\u0645\u064a\u0644", "\u0627\u0644\u0628\u062d\u0631",
    "\u0647\u062f\u0641", "\u0648\u062c\u062f\u062a", "\u0634\u064f\u0643\u0652\u0631\u064b\u0627",
    "\u0625\u0644\u0649", "\u0623\u0646\u062a", "\u0622\u062e\u0631", "\u0628\u0644\u0627\u062f",
    "\u0639\u064e\u0644\u064e\u0649", "\u0641\u064a", "\u0631\u064e\u0628\u0651",
};
constexpr std::string_view c_Latin[] = {"Marseille", "2024", "MP3", "x12", "(42)"};
constexpr std::string_view c_Punctuation[] = {"", "", "\u060c", "\u061f", ".", " !", ":"};
// clang-format on

std::vector<std::string> Lines() {
  std::mt19937 random(7u);
  std::vector<std::string> lines;
  lines.reserve(c_LineCount);
  for (int i = 0; i < c_LineCount; ++i) {
    std::string line;
    const unsigned words = 2 + random() % 8;
    const unsigned latinAt = random() % 3 == 0 ? random() % words : words;
    for (unsigned w = 0; w < words; ++w) {
      if (w > 0) line += ' ';
      line += w == latinAt ? c_Latin[random() % std::size(c_Latin)] : c_Words[random() % std::size(c_Words)];
    }
    line += c_Punctuation[random() % std::size(c_Punctuation)];
    lines.push_back(std::move(line));
  }
  return lines;
}

// libfribidi's buffers, grown as lines need.
struct FribidiBuffers {
  std::vector<FriBidiChar> text;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiJoiningType> joining;
  std::vector<FriBidiArabicProp> arabic;
  std::vector<FriBidiLevel> levels;
  std::vector<char> out;

  void Reserve(std::size_t length) {
    if (text.size() >= length) return;
    text.resize(length);
    types.resize(length);
    joining.resize(length);
    arabic.resize(length);
    levels.resize(length, 1);  // every character at a right-to-left level
    out.resize(4 * length + 1);
  }
};

// The shaped line as UTF-8, into `buffers.out`; its length.
std::size_t FribidiShape(std::string_view line, FribidiBuffers& buffers) {
  buffers.Reserve(line.size() + 1);
  const FriBidiStrIndex length = fribidi_charset_to_unicode(
      FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), buffers.text.data());
  fribidi_get_bidi_types(buffers.text.data(), length, buffers.types.data());
  fribidi_get_joining_types(buffers.text.data(), length, buffers.joining.data());
  for (FriBidiStrIndex i = 0; i < length; ++i)
    buffers.arabic[static_cast<std::size_t>(i)] = buffers.joining[static_cast<std::size_t>(i)];
  fribidi_join_arabic(buffers.types.data(), length, buffers.levels.data(), buffers.arabic.data());
  fribidi_shape_arabic(FRIBIDI_FLAGS_ARABIC, buffers.levels.data(), length, buffers.arabic.data(),
                       buffers.text.data());
  return static_cast<std::size_t>(
      fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, buffers.text.data(), length, buffers.out.data()));
}

void BM_ArabicShaping(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  FribidiBuffers buffers;
  // Both sides join and shape (libfribidi keeps logical order and leaves a filler where the ligature took
  // a letter).
  const std::string reference(buffers.out.data(), FribidiShape("\u0628\u0644\u0627", buffers));
  if (Localization::TransformArabicString("\u0628\u0644\u0627", false).Letters != "\uFEFB\uFE91" ||
      reference != "\uFE91\uFEFF\uFEFC") {
    state.SkipWithError("the shapers do not shape");
    return;
  }

  Bench::PairedTiming timing;
  Localization::ShapedText shaped;  // one result for every line, as the load of a language has it
  for (auto _ : state) {
    const double ours = Bench::WarmSecondsOf([&] {
      for (const std::string& line : lines) {
        Localization::TransformArabicString(line, false, shaped);
        benchmark::DoNotOptimize(shaped);
      }
    });
    const double fribidi = Bench::WarmSecondsOf([&] {
      for (const std::string& line : lines)
        benchmark::DoNotOptimize(FribidiShape(line, buffers));
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, fribidi);
  }
  timing.Report(state, c_LineCount, "fribidi");
}

BENCHMARK(BM_ArabicShaping)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
