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

# Every version of PACKAGE the archive lists, newest first.
debian_source_versions() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -r -V
}

# Fetches and unpacks PACKAGE (patches applied) into DIR, and prints the
# unpacked folder and, on a second line, the version it holds: VERSION, or
# where that does not download, the newest listed version that does. The
# security archive keeps only its latest upload, and the lists can name one
# it has already replaced, while the suite's own release is still there.
debian_source_fetch() {
  local package=$1 version=$2 dir=$3 v
  for v in "$version" $(debian_source_versions "$package" | grep -vxF -- "$version"); do
    if (cd "$dir" && apt-get source -qq "$package=$v" >&2 2>"$dir/fetch.log"); then
      find "$dir" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1
      echo "$v"
      return 0
    fi
    echo "$package $v does not download; trying another" >&2
  done
  cat "$dir/fetch.log" >&2
  return 1
}
