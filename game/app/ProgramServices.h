#pragma once
// The outside services the program runs with, whichever backend is installed: libcurl's HTTP client and
// the null SDK services (no advertising, analytics, push messaging or social SDK is built in, so the game
// answers as on a device without them). The program calls InstallProgramServices once at start-up, after
// installing its backend and before RegisterAll; the benchmarks that boot as the program does call it too.

namespace DEZuri {

void InstallProgramServices();

}  // namespace DEZuri
