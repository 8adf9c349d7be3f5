#!/bin/bash
# The README's two commands on fresh Debian machines: for each release
# named, a root made with debootstrap --variant=minbase from the mirror
# this machine's apt sources name, with only git, build-essential and cmake
# added, a clone of the commit under test, and tests/fresh/in_root.sh run
# there as root and then as an ordinary user. The roots are the check's own:
# under a folder of its own, in a mount namespace of their own (so no bind
# mount outlives the check, whatever way it ends), every mount undone and
# every process left in a root ended before the root is removed, on failure
# too. Inside, the package check's clean-root distribution builds are not
# run again (ZAVELO_CLEAN_ROOTS=skip). Must run as root.
# usage: fresh_roots.sh [--side-by-side] [RELEASE...]   (bookworm trixie;
#        FRESH_JOBS: the builds' jobs in each root; FRESH_DIR: where the
#        roots' folder is made, /var/tmp)
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
side_by_side=""
if [ "${1:-}" = --side-by-side ]; then side_by_side=yes; shift; fi
[ $# -gt 0 ] || set -- bookworm trixie
[ "$(id -u)" = 0 ] || { echo "fresh_roots.sh: debootstrap and chroot need root" >&2; exit 1; }
for tool in debootstrap unshare chroot; do
  command -v "$tool" >/dev/null || { echo "fresh_roots.sh: needs $tool (Debian package debootstrap, util-linux, coreutils)" >&2; exit 1; }
done
commit=$(git -C "$source_tree" rev-parse HEAD)
# The builds' jobs in each root: the machine's processors, shared between
# the roots when they run side by side.
cpus=$(nproc)
if [ -n "$side_by_side" ]; then cpus=$(( (cpus + $# - 1) / $# )); fi
jobs=${FRESH_JOBS:-$cpus}

# The machine's own Debian mirror: the first URI its apt sources give for
# its own release (deb822 .sources files, then one-line .list files).
mirror() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v want="$codename" '
      function flush() { if (deb && has && uri != "") { print uri; exit } deb = has = 0; uri = "" }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == want) has = 1 }
      END { flush() }' "$file"
  done | head -n 1 | grep . && return
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' | awk -v want="$codename" '$1 == "deb" && $3 == want { print $2; exit }' | grep .
}
mirror_uri=$(mirror) || { echo "fresh_roots.sh: no Debian mirror found in apt's sources" >&2; exit 1; }
folder=$(mktemp -d "${FRESH_DIR:-/var/tmp}/zavelo-fresh-roots.XXXXXX")
echo "fresh roots in $folder, from $mirror_uri, commit $commit"

# Ends every process whose root is under the folder, then undoes every
# mount there, deepest first, and removes the folder only when none is left.
cleanup() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}; pid=${pid%/root}
    case "$(readlink "$link" 2>/dev/null)" in "$folder"/*) kill -KILL "$pid" 2>/dev/null || true ;; esac
  done
  awk -v f="$folder/" 'index($5, f) == 1 { print $5 }' /proc/self/mountinfo | sort -r | while read -r point; do
    umount "$point" 2>/dev/null || umount -l "$point" || true
  done
  if awk -v f="$folder/" 'index($5, f) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "fresh_roots.sh: mounts are left under $folder; it is not removed" >&2
    return
  fi
  rm -rf --one-file-system "$folder"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# One release, in a mount namespace of its own: the root, the clone, both runs.
one_root() {
  local release=$1 root=$folder/$1 log=$folder/$1.log
  local start
  start=$(date +%s)
  mkdir -p "$root"
  debootstrap --variant=minbase --include=git,build-essential,cmake,ca-certificates \
    "$release" "$root" "$mirror_uri" >"$log" 2>&1 || { tail -n 20 "$log"; echo "FAIL ($release): debootstrap"; return 1; }
  echo "$release: root made in $(( $(date +%s) - start )) s ($(chroot "$root" dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii') packages)"
  # What the host trusts for the network, handed to the root: the
  # certificate authorities of its own it added to Debian's.
  if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >/dev/null 2>&1
  fi
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf 'deb %s %s main\n' "$mirror_uri" "$release" >"$root/etc/apt/sources.list"
  git clone -q "$source_tree" "$root/root/zavelo"
  git -C "$root/root/zavelo" checkout -q "$commit"
  chroot "$root" useradd -m -s /bin/bash zavelo-user
  git clone -q "$source_tree" "$root/home/zavelo-user/zavelo"
  git -C "$root/home/zavelo-user/zavelo" checkout -q "$commit"
  chroot "$root" chown -R zavelo-user: /home/zavelo-user
  cp "$source_tree/tests/fresh/in_root.sh" "$root/in_root.sh"
  local env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm-256color
             LANG=C.UTF-8 ZAVELO_CLEAN_ROOTS=skip JOBS="$jobs")
  if [ -n "${NODE_EXTRA_CA_CERTS:-}" ]; then env+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt); fi
  unshare --mount --propagation private -- bash -euc '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --bind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    chroot "$root" "$@" HOME=/root sh -c "cd /root/zavelo && sh /in_root.sh '"$release"'-root"
    chroot --userspec=zavelo-user:zavelo-user "$root" "$@" HOME=/home/zavelo-user \
      sh -c "cd /home/zavelo-user/zavelo && sh /in_root.sh '"$release"'-user"
  ' fresh "$root" "${env[@]}" || { echo "FAIL ($release)"; return 1; }
  echo "$release: passed in $(( $(date +%s) - start )) s"
}

status=0
if [ -n "$side_by_side" ]; then
  pids=()
  for release in "$@"; do one_root "$release" > >(sed -u "s/^/[$release] /") 2>&1 & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
else
  for release in "$@"; do one_root "$release" || status=1; done
fi
exit $status
