#!/bin/sh
# Checks the Debian package as the distribution's own tools check it, and
# what those tools do not see:
#   - for bookworm and trixie, in clean roots of each release made with
#     mmdebstrap from this machine's Debian mirror: the source package that
#     make package built is built again there (apt-get build-dep, then
#     dpkg-buildpackage as an ordinary user), and that release's
#     lintian --pedantic -I -E finds nothing in the .changes; the .deb built
#     there passes its own tests (debian/tests) under autopkgtest, in a
#     throwaway minimal root of the release, and piuparts installs, removes
#     and purges it there and finds nothing left behind;
#   - reprotest builds the package twice with its variations (build path,
#     time, umask, locale, time zone, host name, file order and more) and
#     gets the same bytes;
#   - the manual page in the .deb is clean for mandoc -Tlint, carries the
#     changelog's version and date, gives the README's key map, and at 80
#     columns splits no word with a hyphen its text does not have.
#
# Usage: tests/package/check_package.sh <folder with the packages> [jobs]
#
# The clean roots need root (mmdebstrap and piuparts chroot into them) and
# the mirror: without root, or with ZAVELO_CLEAN_ROOTS=skip (set where these
# builds already ran, for instance inside such a root), one line says so,
# they are left out, and this machine's lintian checks the .changes instead.
# The roots are made fresh each run, under a scratch folder of the check's
# own; the machine's /usr and package database are never touched.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <folder that make package built the packages in> [jobs]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${2:-$(nproc)}

. "$src/tests/package/report.sh"

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
standards=$(sed -n 's/^Standards-Version: *//p' "$src/debian/control")
changes=$build/zavelo_${version}_${arch}.changes
deb=$build/zavelo_${version}_${arch}.deb
dsc=$build/zavelo_${version}.dsc
[ -f "$changes" ] && [ -f "$deb" ] && [ -f "$dsc" ] || fail "no $changes, $dsc and $deb: make package builds them"
echo "packages: $build (zavelo $version, $arch)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' HUP INT TERM

# expect_same <what> <expected file> <seen file>: fails with the difference.
expect_same() {
  if ! diff -u "$2" "$3" >"$tmp/diff"; then fail "$1: expected (-) and seen (+) differ" "$tmp/diff"; fi
}

# lintian_verdict <where> <its output> <its status> <its version>: lintian
# found nothing; it passes. A release's lintian knows the policy up to the
# version that release came with, and an older one (bookworm's knows 4.6.2)
# says the package follows a newer one: that tag alone is accepted, and
# shown. (As root it notes that it should not be run so: left out too.)
lintian_verdict() {
  newer="^W: zavelo source: newer-standards-version $standards (current is [0-9.]*)\$"
  grep -vx -e 'running with root privileges is not recommended!' -e "$newer" "$2" >"$2.tags" || true
  [ ! -s "$2.tags" ] || fail "$1: lintian reports (status $3):" "$2.tags"
  [ "$3" = 0 ] || fail "$1: lintian ended with status $3" "$2"
  tags=$(grep -e "$newer" "$2" | sed 's/^W: zavelo source: /accepted: /')
  ok "lintian $4: ${tags:-no tag}, status 0"
}

# --- In clean roots of each release --------------------------------------------------

releases="bookworm trixie"
skip=""
if [ "${ZAVELO_CLEAN_ROOTS:-}" = skip ]; then
  skip="ZAVELO_CLEAN_ROOTS=skip: the clean-root builds, lintian, autopkgtest and piuparts ran where this was started"
elif [ "$(id -u)" != 0 ]; then
  skip="not root: mmdebstrap and piuparts need root here to make and enter the clean roots"
else
  # piuparts is in /usr/sbin, which an ordinary PATH may leave out;
  # autopkgtest is installed in a root of its own, not needed here.
  export PATH="$PATH:/usr/sbin:/sbin"
  for tool in mmdebstrap piuparts; do
    command -v "$tool" >/dev/null || { skip="no $tool (make deps installs it)"; break; }
  done
fi
# The Debian mirror this machine's apt uses (its lists, from apt-get update).
mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Label: Debian' 2>/dev/null | head -n 1)
[ -n "$skip" ] || [ -n "$mirror" ] || skip="no Debian mirror in this machine's apt lists (apt-get update makes them)"

# release_checks <release>: the build, lintian, autopkgtest and piuparts in
# that release's roots, each root made fresh under $tmp/<release>.
release_checks() {
  release=$1
  out=$tmp/$release
  mkdir -p "$out/result" "$out/mmdebstrap"

  # The build root: a buildd's (build-essential and apt), the source
  # package's build dependencies installed with apt-get build-dep; the
  # build as a user of its own (Rules-Requires-Root: no); then lintian of
  # the release, installed after the build so that the build cannot lean on
  # what lintian brings.
  cat >"$out/hook" <<EOF
#!/bin/sh
set -eu
root=\$1
mkdir -p "\$root/build"
cp "$tmp/source/"* "\$root/build/"
chroot "\$root" useradd --create-home builder
chroot "\$root" chown -R builder: /build
in_root() { chroot "\$root" runuser -u builder -- sh -c "\$1"; }
in_root 'cd /build && dpkg-source -x zavelo_$version.dsc zavelo-$version' >"\$root/build/source.log" 2>&1
status=0
{ chroot "\$root" apt-get build-dep -y ./build/zavelo-$version &&
  in_root "cd /build/zavelo-$version && DEB_BUILD_OPTIONS='${DEB_BUILD_OPTIONS:-} parallel=$jobs' dpkg-buildpackage -us -uc"; } \
  >"\$root/build/build.log" 2>&1 || status=\$?
echo "\$status" >"\$root/build/build.status"
if [ "\$status" = 0 ]; then
  chroot "\$root" apt-get install -y --no-install-recommends lintian >"\$root/build/lintian-install.log" 2>&1
  chroot "\$root" dpkg-query -W -f '\${Version}' lintian >"\$root/build/lintian.version"
  status=0
  in_root 'lintian --pedantic -I -E /build/zavelo_${version}_${arch}.changes' >"\$root/build/lintian.log" 2>&1 || status=\$?
  echo "\$status" >"\$root/build/lintian.status"
fi
cp "\$root/build/"*.log "\$root/build/"*.status "\$root/build/"*.version "$out/result/" 2>/dev/null || true
cp "\$root/build/"*.deb "\$root/build/"*.changes "\$root/build/"*.buildinfo "$out/result/" 2>/dev/null || true
EOF
  chmod +x "$out/hook"

  check "$release: a clean root builds the source package, and that release's lintian --pedantic -I -E finds nothing"
  TMPDIR=$out/mmdebstrap mmdebstrap --variant=buildd --customize-hook="$out/hook" \
    "$release" /dev/null "$mirror" >"$out/mmdebstrap.log" 2>&1 ||
    fail "$release: mmdebstrap failed:" "$out/mmdebstrap.log"
  [ "$(cat "$out/result/build.status" 2>/dev/null)" = 0 ] ||
    { tail -n 60 "$out/result/build.log" >"$out/log" 2>/dev/null || true; fail "$release: the build failed (its log's end):" "$out/log"; }
  lintian_verdict "$release" "$out/result/lintian.log" "$(cat "$out/result/lintian.status")" "$(cat "$out/result/lintian.version")"
  built=$out/result/zavelo_${version}_${arch}.deb

  # autopkgtest in a minimal root of the release, made for it and thrown
  # away after: the package's tests, with what they depend on installed by
  # autopkgtest itself. (Its unshare backend needs subordinate user ids,
  # which root has none of here; in a root of its own it needs no backend
  # but the plain one.)
  cat >"$out/test-hook" <<EOF
#!/bin/sh
set -eu
root=\$1
mkdir -p "\$root/test"
cp "$built" "$tmp/source/"* "\$root/test/"
status=0
chroot "\$root" autopkgtest --output-dir /test/out /test/zavelo_${version}_${arch}.deb /test/zavelo_$version.dsc -- null \\
>"$out/autopkgtest.log" 2>&1 || status=\$?
echo "\$status" >"$out/autopkgtest.status"
cp "\$root/test/out/summary" "$out/summary" 2>/dev/null || true
EOF
  chmod +x "$out/test-hook"
  check "$release: autopkgtest runs the package's tests in a throwaway minimal root"
  TMPDIR=$out/mmdebstrap mmdebstrap --variant=minbase --include=autopkgtest --customize-hook="$out/test-hook" \
    "$release" /dev/null "$mirror" >"$out/test-root.log" 2>&1 ||
    fail "$release: mmdebstrap failed for the test root:" "$out/test-root.log"
  status=$(cat "$out/autopkgtest.status")
  [ "$status" = 0 ] || fail "$release: autopkgtest ended with status $status:" "$out/autopkgtest.log"
  [ -s "$out/summary" ] || fail "$release: autopkgtest gave no summary:" "$out/autopkgtest.log"
  ok "$(tr -s ' ' <"$out/summary" | tr '\n' ',' | sed 's/,$//; s/,/, /g')"

  # piuparts makes its chroots from a minimal root of the release.
  TMPDIR=$out/mmdebstrap mmdebstrap --variant=minbase "$release" "$out/base.tar.gz" "$mirror" \
    >"$out/base.log" 2>&1 || fail "$release: mmdebstrap failed for piuparts's root:" "$out/base.log"
  check "$release: piuparts installs, removes and purges the package and finds nothing left"
  status=0
  # In trixie's root, installing and purging the dependencies leaves
  # debconf's scratch folder in its cache, which is debconf's and not the
  # package's; this machine's piuparts (bookworm's) does not know it yet.
  TMPDIR=$out/mmdebstrap piuparts --basetgz="$out/base.tar.gz" --distribution="$release" --mirror="$mirror" \
    --no-upgrade-test --ignore=/var/cache/debconf/tmp.ci/ "$built" >"$out/piuparts.log" 2>&1 || status=$?
  verdict=$(grep -E 'PASS: All tests|FAIL: ' "$out/piuparts.log" | tail -n 1 | sed 's/^[0-9]*m[0-9.]*s //')
  [ "$status" = 0 ] || { tail -n 60 "$out/piuparts.log" >"$out/log"; fail "$release: piuparts ended with status $status:" "$out/log"; }
  ok "${verdict:-status 0}"
  rm -rf "$out/mmdebstrap" "$out/base.tar.gz"
}

if [ -n "$skip" ]; then
  echo "clean roots of $releases skipped: $skip"
  check "this machine's lintian --pedantic -I -E finds nothing in $(basename "$changes")"
  status=0
  # Its temporary files in the check's folder, not left in /tmp.
  mkdir -p "$tmp/lintian-tmp"
  TMPDIR="$tmp/lintian-tmp" lintian --pedantic -I -E "$changes" >"$tmp/lintian.log" 2>&1 || status=$?
  lintian_verdict "this machine" "$tmp/lintian.log" "$status" "$(lintian --version | sed 's/^Lintian v//')"
else
  # The source package, as it is uploaded.
  mkdir "$tmp/source"
  cp "$dsc" "$tmp/source/"
  sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$dsc" | while read -r file; do cp "$build/$file" "$tmp/source/"; done
  # Both releases at once, each reporting into a file of its own, shown in
  # order once both are done.
  pids=""
  for release in $releases; do
    (release_checks "$release") >"$tmp/$release.report" 2>&1 &
    pids="$pids $!"
  done
  trap 'kill $pids 2>/dev/null; exit 130' HUP INT TERM
  failed=""
  set -- $pids
  for release in $releases; do
    status=0
    wait "$1" || status=$?
    shift
    cat "$tmp/$release.report"
    [ "$status" = 0 ] || failed="$failed $release"
  done
  trap 'exit 130' HUP INT TERM
  [ -z "$failed" ] || fail "the clean-root checks failed for:$failed"
fi

# --- Reproducible ---------------------------------------------------------------------

if ! command -v reprotest >/dev/null; then
  echo "reprotest left out: it is not installed (make deps installs it)"
else
  check "reprotest builds the package twice, varied, and gets the same .deb"
  # Varied as reprotest varies by default (build path, time, umask,
  # locale, time zone, host and domain name, file order, kernel and more)
  # but for the user: a build as another user needs a second user account,
  # which the check does not make on this machine. Without the tests, which
  # the clean-root builds ran.
  vary=-user_group
  # The file order is varied on a FUSE file system, which only root may
  # mount here.
  if [ ! -w /dev/fuse ]; then
    echo "reprotest keeps the file order: /dev/fuse is not open to $(id -un)"
    vary=$vary,-fileordering
  fi
  status=0
  (cd "$tmp" && TMPDIR=$tmp DEB_BUILD_OPTIONS=nocheck reprotest --min-cpus="$jobs" \
      --vary="$vary" --store-dir "$tmp/reprotest" \
      "$dsc" -- null) >"$tmp/reprotest.log" 2>&1 || status=$?
  { [ "$status" = 0 ] && grep -q '^Reproduction successful' "$tmp/reprotest.log"; } ||
    { tail -n 80 "$tmp/reprotest.log" >"$tmp/log"; fail "reprotest (status $status):" "$tmp/log"; }
  ok "$(grep -m1 '^Reproduction successful' "$tmp/reprotest.log"); $(grep -m1 '^No differences' "$tmp/reprotest.log"); sha256 $(awk '/ \.\/zavelo_/ { print $1 }' "$tmp/reprotest.log" | head -n 1)"
fi

# --- The manual page in the package -----------------------------------------------------

mkdir "$tmp/unpacked"
dpkg-deb -x "$deb" "$tmp/unpacked"
page=$tmp/zavelo.1
gzip -dc "$tmp/unpacked/usr/share/man/man1/zavelo.1.gz" >"$page"

check "mandoc -Tlint finds nothing in the package's manual page"
mandoc -Tlint "$page" >"$tmp/log" 2>&1 || fail "mandoc -Tlint complains:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "mandoc -Tlint complains:" "$tmp/log"
ok "no output"

# The date as the changelog's sign-off line writes it ("Wed, 23 Dec 2026 12:00:00 +0000").
release_date=$(LC_ALL=C date -u -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date | awk '{ print $2, $3, $4 }')" +%F)
check "the page's title line names zavelo $version and the changelog's date, $release_date"
grep -q "^\.TH ZAVELO 1 $release_date \"zavelo $version\" " "$page" ||
  { grep '^\.TH' "$page" >"$tmp/log" || true; fail "its .TH line is not for zavelo $version of $release_date:" "$tmp/log"; }
ok "$(grep '^\.TH' "$page")"

# Each key and its meaning, one "key<TAB>meaning" line each, in order: from the
# README's tables in "## Keys", and from the manual's tagged paragraphs in KEYS.
readme_keys() {
  awk '
    /^## / { keys = ($0 == "## Keys"); next }
    !keys || !/^\|/ { next }
    {
      row = $0
      sub(/^\| */, "", row); sub(/ *\| *$/, "", row)
      if (row ~ /^[-|: ]*$/ || row ~ /^key \|/) next
      n = split(row, cell, / \| /)
      if (n != 2) { print "(a row of " n " cells) " $0; next }
      print cell[1] "\t" cell[2]
    }' "$src/README.md"
}
man_keys() {
  awk '
    function swap(s, from, to,    out, i) {
      out = ""
      while ((i = index(s, from)) > 0) { out = out substr(s, 1, i - 1) to; s = substr(s, i + length(from)) }
      return out s
    }
    function plain(s) {
      s = swap(s, "\\e", "\\"); s = swap(s, "\\-", "-"); s = swap(s, "\\%", "")
      s = swap(s, "\\&", ""); s = swap(s, "\\(aq", "\047")
      return s
    }
    # The words of a font macro line: .B joins them with blanks, .BR and the
    # like (alternating fonts) with nothing.
    function macro_text(line,    name, sep, out, arg, c, quoted, n) {
      name = line; sub(/[ \t].*/, "", name)
      line = substr(line, length(name) + 1)
      sep = (length(name) == 2) ? " " : ""
      out = ""; n = 0
      while (length(line) > 0) {
        sub(/^[ \t]+/, "", line)
        if (line == "") break
        arg = ""
        if (substr(line, 1, 1) == "\"") {
          line = substr(line, 2)
          while (length(line) > 0 && substr(line, 1, 1) != "\"") { arg = arg substr(line, 1, 1); line = substr(line, 2) }
          line = substr(line, 2)
        } else {
          while (length(line) > 0 && (c = substr(line, 1, 1)) != " " && c != "\t") { arg = arg c; line = substr(line, 2) }
        }
        out = out (n++ ? sep : "") arg
      }
      return plain(out)
    }
    function flush() {
      if (key != "") print key "\t" plain(text)
      key = ""; text = ""
    }
    /^\.SH/ { flush(); keys = ($0 ~ /^\.SH +"?KEYS"?$/); next }
    !keys { next }
    /^\.TP/ { flush(); tag = 1; next }
    tag && /^\./ { key = macro_text($0); tag = 0; next }
    /^\./ { flush(); next }
    key != "" { text = text (text == "" ? "" : " ") $0 }
    END { flush() }' "$page"
}
check "the page's KEYS give the README's key map, key by key, in the same words"
readme_keys >"$tmp/readme.keys"
man_keys >"$tmp/man.keys"
[ -s "$tmp/readme.keys" ] || fail "no key table found under \"## Keys\" in README.md"
expect_same "the key map (README.md -, the manual page +)" "$tmp/readme.keys" "$tmp/man.keys"
ok "$(wc -l <"$tmp/man.keys") keys alike"

# A line that ends in a hyphen after some text splits a word there; joined
# again, the word must be one the page's text has, hyphen and all ("upper-case"
# broken after "upper-"), not one the formatter broke ("termi-nal").
check "man -l at 80 columns splits no word with a hyphen the text does not have"
LC_ALL=C MANWIDTH=80 man -l "$page" >"$tmp/page80" 2>"$tmp/log" || fail "man -l failed:" "$tmp/log"
[ ! -s "$tmp/log" ] || fail "man -l warns:" "$tmp/log"
grep -q '^FILES' "$tmp/page80" || fail "man -l gave no FILES section:" "$tmp/page80"
awk 'split_word != "" { print split_word $1; split_word = "" }
     /[^ -]-$/ { split_word = $NF }' "$tmp/page80" |
  sed -e "s/^[(\"']*//" -e "s/[.,;:)\"']*\$//" >"$tmp/splits"
# The page's text as it reads: escapes undone, fonts dropped.
sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\%//g' -e 's/\\&//g' -e "s/\\\\(aq/'/g" \
    -e 's/\\(lq/"/g' -e 's/\\(rq/"/g' -e 's/\\(dq/"/g' -e 's/\\e/\\/g' "$page" >"$tmp/page.text"
: >"$tmp/broken"
while IFS= read -r word; do
  grep -qF -- "$word" "$tmp/page.text" || printf '%s\n' "$word" >>"$tmp/broken"
done <"$tmp/splits"
if [ -s "$tmp/broken" ]; then
  grep -n -A1 -- '[^ -]-$' "$tmp/page80" >>"$tmp/broken" || true
  fail "words split by a hyphen of the formatter's at 80 columns (joined, then the lines):" "$tmp/broken"
fi
ok "$(wc -l <"$tmp/page80") lines; $(wc -l <"$tmp/splits") split at a hyphen, each a word the page has"

echo "package check passed"
