// The keyword spellings of every record kind.
#include "analysis/keyword_spelling.h"

namespace scenario::tool {
namespace {

using K = RecordKind;

// Each array lists every spelling accepted for one record kind. The arrays have static storage, so
// spans returned over them stay valid for the whole program.
constexpr std::string_view kRouteLength[] = {"lunghezza percorso"};
constexpr std::string_view kChainageOne[] = {"progressiva chilometrica uno"};
constexpr std::string_view kChainageTwo[] = {"progressiva chilometrica due"};
constexpr std::string_view kChainageThree[] = {"progressiva chilometrica tre"};
constexpr std::string_view kBackgroundOne[] = {"sfondo uno"};
constexpr std::string_view kBackgroundTwo[] = {"sfondo due"};
constexpr std::string_view kBackgroundThree[] = {"sfondo tre"};
// Both spellings name the same kind, so either keyword yields SignalRepetition's span of two
// entries.
constexpr std::string_view kRepetition[] = {"ripetizione segnali 4 codici", "ripetizione segnali 9 codici"};
constexpr std::string_view kGradient[] = {"pendenza"};
// Curve has four spellings. A caller looking up Curve gets all four and must match against each,
// not just the first.
constexpr std::string_view kCurve[] = {"curvas4", "curvad4", "curvas5", "curvad5"};
constexpr std::string_view kMontagna[] = {"montagna"};
constexpr std::string_view kBoards[] = {"indicatori_vmax"};
constexpr std::string_view kSign[] = {"cartello_indicatore"};
constexpr std::string_view kMass[] = {"percentuale massa frenata"};
constexpr std::string_view kCars[] = {"numero vetture"};
constexpr std::string_view kSpeed[] = {"velocita"};
constexpr std::string_view kAdhesion[] = {"aderenza"};
constexpr std::string_view kClock[] = {"orologio"};
constexpr std::string_view kSand[] = {"sabbia"};
constexpr std::string_view kSignal[] = {"segnale"};
constexpr std::string_view kSlowOrder[] = {"rallentamento"};
constexpr std::string_view kReduction[] = {"abbattimento"};
constexpr std::string_view kStation[] = {"stazione"};

}  // namespace

// Returns a span over the array for the given kind, or an empty span when the kind has no
// spellings.
std::span<const std::string_view> keyword_spellings(RecordKind kind) {
  switch (kind) {
    // None has no keyword. It breaks out to the shared empty return instead of returning a
    // one-entry array.
    case K::None: break;
    case K::RouteLength: return kRouteLength;
    case K::ChainageThree: return kChainageThree;
    case K::ChainageTwo: return kChainageTwo;
    case K::ChainageOne: return kChainageOne;
    case K::BackgroundOne: return kBackgroundOne;
    case K::BackgroundTwo: return kBackgroundTwo;
    case K::BackgroundThree: return kBackgroundThree;
    case K::SignalRepetition: return kRepetition;
    case K::Gradient: return kGradient;
    case K::Curve: return kCurve;
    case K::Montagna: return kMontagna;
    case K::SpeedBoards: return kBoards;
    case K::Sign: return kSign;
    case K::Mass: return kMass;
    case K::Cars: return kCars;
    case K::SpeedProfile: return kSpeed;
    case K::Adhesion: return kAdhesion;
    case K::Clock: return kClock;
    case K::Sand: return kSand;
    case K::Signal: return kSignal;
    case K::SlowOrder: return kSlowOrder;
    case K::Reduction: return kReduction;
    case K::Station: return kStation;
  }
  // Reached for None and for any enumerator value not listed above. The empty span gives callers
  // zero spellings to match.
  return {};
}

}  // namespace scenario::tool
