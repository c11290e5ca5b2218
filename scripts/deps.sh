#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only the missing ones).
set -euo pipefail
pkgs=(cmake g++ ninja-build pkg-config
      qt6-base-dev qt6-serialport-dev libqt6serialport6-dev qtkeychain-qt6-dev libgl1-mesa-dev
      xvfb xauth fonts-dejavu-core socat poppler-utils dbus gnome-keyring python3
      # Qt's own texts in German, Czech and French; building and checking the .deb and the
      # desktop integration files
      qt6-translations-l10n dpkg-dev file desktop-file-utils appstream shared-mime-info
      # the record archive: Qt's SQLite and PostgreSQL drivers, the client libraries behind them
      # for the bulk paths, a real server for its tests
      libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libpq-dev postgresql
      # the archive tests: certificates for a TLS server, a read-only medium
      openssl mount

      # the .xlsx export, and an independent reader of it for the tests
      libxlsxwriter-dev python3-openpyxl
      # alarm notifications: SMTP and webhooks through libcurl; a real SMTP server for the tests
      libcurl4-openssl-dev ca-certificates python3-aiosmtpd)
# --fuzz: also clang with its libFuzzer runtime, for scripts/fuzz.sh
if [ "${1:-}" = "--fuzz" ]; then pkgs+=(clang libclang-rt-dev); fi
# --package: also debootstrap, for scripts/package-test.sh (a minimal system to install into)
if [ "${1:-}" = "--package" ]; then pkgs+=(debootstrap); fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
