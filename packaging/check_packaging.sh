#!/usr/bin/env bash
# check_packaging.sh metadata PACKAGING_DIR: validates the desktop entry and
#   the AppStream metadata.
# check_packaging.sh deb BUILD_DIR: makes the Debian package in a scratch
#   folder and checks its files and dependencies, and lintian's verdict
#   when lintian is there: no error.
# Prints "SKIPPED: ..." when a tool is missing (tools/setup.sh installs them).
set -euo pipefail
MODE="$1"
DIR="$2"
ID=br.parvolin.Parvolin

need() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIPPED: $tool not found"
            exit 0
        fi
    done
}

case "$MODE" in
    metadata)
        need desktop-file-validate appstreamcli
        desktop-file-validate "$DIR/$ID.desktop"
        appstreamcli validate --no-net "$DIR/$ID.metainfo.xml"
        ;;
    deb)
        need cpack dpkg-deb dpkg-shlibdeps
        OUT="$(mktemp -d)"
        trap 'rm -rf "$OUT"' EXIT
        (cd "$DIR" && cpack -G DEB -B "$OUT" >"$OUT/cpack.log") || { cat "$OUT/cpack.log"; exit 1; }
        DEB="$(ls "$OUT"/parvolin_*.deb)"
        FILES="$(dpkg-deb -c "$DEB")"
        INFO="$(dpkg-deb --info "$DEB")"
        status=0
        for f in ./usr/bin/parvolin \
                 ./usr/share/parvolin/satelite.csv ./usr/share/parvolin/municipios.csv \
                 ./usr/share/parvolin/satelite_vg.csv ./usr/share/parvolin/municipios_vg.csv \
                 ./usr/share/applications/$ID.desktop \
                 ./usr/share/icons/hicolor/scalable/apps/$ID.svg \
                 ./usr/share/metainfo/$ID.metainfo.xml \
                 ./usr/share/doc/parvolin/copyright ./usr/share/doc/parvolin/changelog.gz; do
            if ! grep -q " $f\$" <<<"$FILES"; then
                echo "missing from the package: $f"
                status=1
            fi
        done
        # The window's module in its private folder (lib/ or lib/<triplet>/).
        grep -Eq " \./usr/lib/([^/]+/)?parvolin/parvolin_window\.so\$" <<<"$FILES" \
            || { echo "missing from the package: the window module parvolin/parvolin_window.so"; status=1; }
        grep -Eq " \./usr/lib/([^/]+/)?parvolin/parvolin_print\.so\$" <<<"$FILES" \
            || { echo "missing from the package: the printing module parvolin/parvolin_print.so"; status=1; }
        grep -Eq " \./usr/lib/([^/]+/)?parvolin/parvolin_jpeg\.so\$" <<<"$FILES" \
            || { echo "missing from the package: the JPEG module parvolin/parvolin_jpeg.so"; status=1; }
        DEPENDS="$(grep -i '^ *Depends:' <<<"$INFO" || true)"
        for lib in libqt6widgets6 libjpeg; do
            if ! grep -q "$lib" <<<"$DEPENDS"; then
                echo "Depends does not name $lib: $DEPENDS"
                status=1
            fi
        done
        grep -qi '^ *Recommends:.*qt6-translations-l10n' <<<"$INFO" \
            || { echo "Recommends does not name qt6-translations-l10n"; status=1; }
        grep -q '^ *Package: parvolin$' <<<"$INFO" || { echo "package name is not parvolin"; status=1; }
        # The terms in Debian's machine-readable form, and the changelog's
        # latest entry of the package's own version.
        dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/parvolin/copyright >"$OUT/copyright"
        head -1 "$OUT/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
            || { echo "copyright is not in the machine-readable format"; status=1; }
        VERSION="$(grep -i '^ *Version:' <<<"$INFO" | awk '{print $2}')"
        dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/parvolin/changelog.gz | gzip -dc | head -1 \
            | grep -q "^parvolin ($VERSION) " || { echo "changelog.gz does not start with version $VERSION"; status=1; }
        if command -v lintian >/dev/null 2>&1; then
            lintian --allow-root "$DEB" >"$OUT/lintian.log" 2>&1 || true
            if grep -q '^E: ' "$OUT/lintian.log"; then
                cat "$OUT/lintian.log"
                status=1
            fi
        else
            echo "lintian not found: its checks are left out"
        fi
        exit $status
        ;;
    *)
        echo "usage: $0 metadata|deb DIR" >&2
        exit 2
        ;;
esac
