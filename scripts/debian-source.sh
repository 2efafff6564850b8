# Fetching Debian's source packages, for the scripts that build libraries
# from them (fuzz-libs.sh, web-libs.sh). Sourced, not run.

# Adds deb-src lines for the suites the binary packages come from, once;
# needs root (or sudo) the first time.
debian_source_lines() {
  apt-get source --print-uris zlib >/dev/null 2>&1 && return 0
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo tee /etc/apt/sources.list.d/quarvel-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -qq >&2
}

# The source version of PACKAGE to build: WANTED (usually the version
# installed) where the archive still offers it, otherwise the newest the
# archive offers. The security archive keeps only its latest upload, so an
# installed security version can be gone from it while a later one is there.
debian_source_version() {
  local package=$1 wanted=${2:-} best= v
  if [ -n "$wanted" ] && apt-get source --print-uris "$package=$wanted" >/dev/null 2>&1; then
    echo "$wanted"
    return 0
  fi
  for v in $(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  [ -n "$best" ] || { echo "no source package $package in the archive" >&2; return 1; }
  echo "$best"
}

# Fetches and unpacks PACKAGE at VERSION (patches applied) into DIR and
# prints the unpacked folder.
debian_source_fetch() {
  local package=$1 version=$2 dir=$3
  (cd "$dir" && apt-get source -qq "$package=$version" >&2)
  find "$dir" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1
}
