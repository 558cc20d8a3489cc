// Loading a language table of 2,000 texts (Localization::LoadLanguage) against a bare pugixml parse of
// the same resource text.
//
// The comparison:
// - Same text: one XML resource of 2,000 <Text id value> elements, as a game's language file holds them:
//   menu labels, sentences with French punctuation and guillemets, typographic quotes and dashes,
//   ellipses, "\n" and "\t" escapes, section signs, entities, runs of spaces and accented letters.
// - Ours: the whole load of a registered resource: the read of the text (a file of the usual shape, as
//   this one is, by the language file reader, in one pass over the resource's text where it lies, its
//   whole shape checked; any other by the event reader), the cleaning of every text (read where it lies,
//   written straight into the table's block), the fresh table, the swap that frees the previous table,
//   the language event.
// - Reference: pugi::xml_document::load_buffer of the same bytes with the default options (which copies
//   them too), the document freed inside the timed part.
// - Paired timing (PairedTiming.h): each iteration times both in turns after a warm-up run; each side
//   keeps its fastest iteration.
// Counters per text: ours_ns, pugixml_ns, and x_pugixml = pugixml's time over ours (target: at most 1.5
// times pugixml's time, x_pugixml >= 0.667).

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "bench/PairedTiming.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using RQTools::Localization;

constexpr int c_TextCount = 2000;

// clang-format off
constexpr std::string_view c_Words[] = {
    "Jouer", "carte", "objectif", "trouv\u00e9", "indice", "loupe", "quartier", "march\u00e9", "port",
    "vieux", "rue", "personnage", "cach\u00e9", "geste", "citoyen", "\u00e9cologique", "param\u00e8tres",
    "musique", "son", "effets", "langue", "fran\u00e7ais", "anglais", "cr\u00e9dits", "partenaires",
    "bravo", "encore", "suivant", "retour", "valider", "annuler", "publicit\u00e9", "r\u00e9compense",
};
constexpr std::string_view c_Endings[] = {
    " !", " ?", " :", ".", "\u2026", " \u00bb", "", "", "", "",
};
// clang-format on

std::string Sentence(std::mt19937& random) {
  std::string text;
  const unsigned words = 1 + random() % 12;
  if (random() % 8 == 0) text += "\u00ab ";
  for (unsigned w = 0; w < words; ++w) {
    if (w > 0) {
      switch (random() % 24) {
        case 0:
          text += " \\n ";
          break;
        case 1:
          text += " \u2013 ";
          break;
        case 2:
          text += "\u00a7";
          break;
        case 3:
          text += "  ";
          break;
        case 4:
          text += "\u2019";
          break;
        default:
          text += ' ';
      }
    }
    text += c_Words[random() % std::size(c_Words)];
  }
  if (random() % 10 == 0) text += " &amp; \u201cplus\u201d";
  if (random() % 12 == 0) text += "\\t" + std::to_string(random() % 1000);
  text += c_Endings[random() % std::size(c_Endings)];
  return text;
}

std::string LanguageText() {
  std::mt19937 random(20240305u);
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n";
  for (int i = 0; i < c_TextCount; ++i)
    xml += "  <Text id=\"text_" + std::to_string(i) + "\" value=\"" + Sentence(random) + "\"/>\n";
  return xml + "</Texts>\n";
}

void BM_LocalizationLoad(benchmark::State& state) {
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  RQTools::RQLog::SetIsLog(false);
  const std::string text = LanguageText();
  Platform::Resources::Register("Localization/English", std::make_shared<Platform::TextAsset>("<Texts/>"));
  Platform::Resources::Register("Localization/Bench", std::make_shared<Platform::TextAsset>(text));
  if (!Localization::LoadLanguage("Bench") || !Localization::Contains("text_1999", false)) {
    state.SkipWithError("the table does not load");
    return;
  }

  Bench::PairedTiming timing;
  for (auto _ : state) {
    const double ours =
        Bench::WarmSecondsOf([&] { benchmark::DoNotOptimize(Localization::LoadLanguage("Bench")); });
    const double pugixml = Bench::WarmSecondsOf([&] {
      pugi::xml_document document;
      benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()).status);
    });
    state.SetIterationTime(ours);
    timing.AddOurs(ours);
    timing.AddReference(0, pugixml);
  }
  timing.Report(state, c_TextCount, "pugixml");
  state.counters["bytes"] = static_cast<double>(text.size());
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
}

BENCHMARK(BM_LocalizationLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
