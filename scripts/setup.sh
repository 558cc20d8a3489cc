#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing, as root or through sudo.
# With the argument "fuzz" it also installs clang and its fuzzer runtime for the fuzz targets.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev libpugixml-dev nlohmann-json3-dev libssl-dev
  # HTTP: libcurl for the engine's client, cpp-httplib for the local servers of the tests.
  libcurl4-openssl-dev libcpp-httplib-dev
  # Textures: libpng (on zlib) for PNG encoding, stb_rect_pack for the texture packer.
  libpng-dev zlib1g-dev libstb-dev
  # The reference libraries of the benchmarks (bench/ is built by default).
  libprotobuf-dev libmsgpack-cxx-dev rapidjson-dev libfribidi-dev
  # Tests only: tinyobjloader reads back the OBJ text of the graphics tests.
  libtinyobjloader-dev
  # The windowed backend: SDL2 with its font library and a Debian font; Xvfb runs it without a display.
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core xvfb xauth
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
