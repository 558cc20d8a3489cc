/*
 * Leaves reading and keeping the row to FirstRowSheet and adds the choice of a tour zoom fraction.
 */
#include "game/data/CameraTBL.h"

#include "game/data/FirstRowSheet.h"

namespace DEZuri {

void CameraTBL::Init() {
  FirstRowSheet<CameraTBL>::Init();
}

std::shared_ptr<const CameraTBL> CameraTBL::Instance() {
  return FirstRowSheet<CameraTBL>::Instance();
}

void CameraTBL::FetchCamera() {
  FirstRowSheet<CameraTBL>::Fetch();
}

float CameraTBL::GetSnifferMu(int objectiveCount) {
  const std::shared_ptr<const CameraTBL> row = Instance();
  const std::vector<float>& mus = row->SnifferMoveMus;
  if (mus.empty()) return 0.5f;
  const long long count = static_cast<long long>(mus.size());
  long long index = static_cast<long long>(objectiveCount) % count;
  // The remainder takes the sign of the count: with 3 entries, -1 gives -1, then index 2.
  if (index < 0) index += count;
  return mus[static_cast<std::size_t>(index)];
}

}  // namespace DEZuri
