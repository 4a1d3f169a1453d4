# Sourced by in-debian13: the Debian archive this machine's APT takes its packages from, so that debootstrap
# is pointed at the user's own mirror and the project names none.

# debian_mirror [APT_DIR]: prints the first deb URI of the Debian archive (an http, https, ftp or file URI whose
# path ends in /debian) in APT_DIR's sources (default /etc/apt): sources.list, then sources.list.d's *.list
# (one line an entry) and *.sources (deb822 stanzas) in the order APT reads them. Fails when there is none.
debian_mirror() {
  local apt=${1:-/etc/apt} file files=()
  [ -f "$apt/sources.list" ] && files+=("$apt/sources.list")
  for file in "$apt"/sources.list.d/*; do
    case $file in *.list | *.sources) [ -f "$file" ] && files+=("$file") ;; esac
  done
  [ ${#files[@]} -gt 0 ] || return 1
  awk '
    function archive(uri) {
      sub(/\/+$/, "", uri)
      if (uri ~ /^(https?|ftp|file):/ && uri ~ /\/debian$/) { print uri; found = 1; exit }
    }
    # A deb822 stanza ends at a blank line or at the end of its file.
    function stanza_end(   n, i, t, u) {
      if (enabled != "no") {
        n = split(types, t, /[ \t]+/)
        for (i = 1; i <= n; i++) if (t[i] == "deb") break
        if (i <= n) {
          n = split(uris, u, /[ \t]+/)
          for (i = 1; i <= n; i++) if (u[i] != "") archive(u[i])
        }
      }
      types = uris = field = ""; enabled = "yes"
    }
    FNR == 1 { if (deb822) stanza_end(); deb822 = FILENAME ~ /\.sources$/ }
    deb822 {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { stanza_end(); next }
      if ($0 ~ /^[ \t]/) { value = $0 }
      else {
        field = tolower($0); sub(/:.*/, "", field)
        value = $0; sub(/^[^:]*:/, "", value)
      }
      if (field == "types") types = types " " value
      else if (field == "uris") uris = uris " " value
      else if (field == "enabled") { enabled = tolower(value); gsub(/[ \t]/, "", enabled) }
      next
    }
    {
      sub(/#.*/, "")
      if ($1 != "deb") next
      i = 2
      if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      if (i <= NF) archive($i)
    }
    END { if (!found && deb822) stanza_end(); exit found ? 0 : 1 }
  ' "${files[@]}"
}
