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
# installed) where the archive lists it, otherwise the newest it lists.
debian_source_version() {
  local package=$1 wanted=${2:-}
  if [ -n "$wanted" ] && apt-get source --print-uris "$package=$wanted" >/dev/null 2>&1; then
    echo "$wanted"
  else
    debian_source_versions "$package" | head -n 1
  fi
}

# Every version of PACKAGE the archive lists, newest first.
debian_source_versions() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
    sort -r -t $'\n' -k 1,1 --version-sort
}

# Fetches and unpacks PACKAGE (patches applied) into DIR, and prints the
# unpacked folder and, on a second line, the version it holds: VERSION, or
# where that no longer downloads, the newest listed version below it that
# does. The lists can name a security upload the archive has already
# replaced (and removed), while the suite's own release is still there.
debian_source_fetch() {
  local package=$1 version=$2 dir=$3 v first=1
  for v in "$version" $(debian_source_versions "$package"); do
    [ -n "$first" ] || dpkg --compare-versions "$v" lt "$version" || continue
    first=
    if (cd "$dir" && apt-get source -qq "$package=$v" >&2 2>"$dir/fetch.log"); then
      find "$dir" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1
      echo "$v"
      return 0
    fi
    echo "$package $v does not download; trying an older one" >&2
  done
  cat "$dir/fetch.log" >&2
  return 1
}
