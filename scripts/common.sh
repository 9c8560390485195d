# Shared by scripts/run and scripts/test: the Debian packages, install and build steps.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${STOCKLANE_BUILD_DIR:-$ROOT/build}"

# What the program needs to build and run. The Qt SQL drivers are only recommended
# packages of Qt, so they are named here.
RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  libsqlite3-dev libpq-dev libsodium-dev libzip-dev
  libfreexl-dev
  qt6-multimedia-dev
  mdbtools-dev libmdb3
  fonts-dejavu-core fonts-liberation2
  ca-certificates
  postgresql-client
)
# What the tests add, one package a line: GoogleTest, a PostgreSQL 15 server, the sqlite3 tool,
# the zbar barcode reader, djpeg and cjpeg (JPEG files are read back and compared with libjpeg-turbo's),
# openssl for the mail tests' certificates and python3 whose email package reads the messages sent,
# an X server with a window manager for the window placement check,
# Info-ZIP's unzip (an independent check of the archives the program writes), 7-Zip (which reads
# back the AES-encrypted archives, as unzip cannot),
# poppler's pdfinfo and pdftotext (the pages and text positions of printed PDF files).
TEST_PACKAGES=(
  libgtest-dev
  googletest
  postgresql-15
  sqlite3
  zbar-tools
  libjpeg-turbo-progs
  openssl
  python3
  xvfb
  openbox
  xdotool
  x11-utils
  unzip
  p7zip-full
  poppler-utils
)

install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
      echo "Missing packages (run as root to install): ${missing[*]}" >&2
      return 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
