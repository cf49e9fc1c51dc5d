# What the two ways of running the fuzz targets share (tools/fuzz explores,
# fuzz/fixed_run.sh is CI's fixed run): the seeds made from tests/fixtures,
# pages/ and the DejaVu font, each with the few leading bytes its target
# reads first, and each target's dictionary, input limit and options.
# Source it from the top of the tree with LC_ALL=C (the lengths of the
# seeds' fields count bytes); it changes nothing by itself.

fixtures=(tests/fixtures/layout/* tests/fixtures/window/* pages/*)
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf

# The seed file $1, made of the bytes printf makes of $2 followed by the
# contents of the files after it.
seed() {
  local out=$1 head=$2
  shift 2
  { printf "$head"; [ $# -eq 0 ] || cat "$@"; } >"$out"
}

# Literal text for the printf format of seed.
literal() {
  printf '%s' "${1//%/%%}"
}

# A length-prefixed field of the fuzz inputs, for the printf format of seed.
field() {
  printf '\\x%02x%s' "${#1}" "$(literal "$1")"
}

# A 16-bit length, low byte first, for the printf format of seed.
length16() {
  printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8))
}

# The response target's address byte for a page of the content type: over
# HTTP (by the address's ending) or over Gopher (by the item type).
http_address() {
  case $1 in
    text/plain) echo 0 ;;
    text/html) echo 1 ;;
    text/markdown) echo 2 ;;
    text/gemini) echo 3 ;;
    *) echo 4 ;;
  esac
}
gopher_address() {
  case $1 in
    text/gopher) echo 9 ;;
    text/plain) echo 11 ;;
    text/markdown) echo 12 ;;
    text/gemini) echo 13 ;;
    *) echo 14 ;;
  esac
}

# A seed of the response target: the file $1 with the address byte $2, the
# answers $3 to the HEAD and $4 to the GET; the files after them end the GET
# answer.
response_seed() {
  local out=$1 address=$2 head=$3 get=$4 size=0
  shift 4
  [ $# -eq 0 ] || size=$(cat "$@" | wc -c)
  # Not through literal: a command substitution would drop the answers'
  # final line ends.
  seed "$out" "$(printf '\\x%02x' "$address")$(length16 ${#head})${head//%/%%}$(length16 $((${#get} + size)))${get//%/%%}" "$@"
}

content_type() {
  case $1 in
    *.html) echo text/html ;;
    *.txt) echo text/plain ;;
    *.md) echo text/markdown ;;
    *.gmi) echo text/gemini ;;
    *.gopher) echo text/gopher ;;
    *) echo application/octet-stream ;;
  esac
}

# Geometries as the layout targets read them: cell width and height bytes,
# then the layout width in two bytes (8 x 16 cells 640 pixels wide, 8 x 8
# cells 80 wide, 32 x 64 cells 256 wide).
geometries=('\x07\x0f\x80\x02' '\x07\x07\x50\x00' '\x1f\x3f\x00\x01')

# Makes the seeds of the target $1 in the folder $2, emptied first.
make_seeds() {
  local target=$1 dir=$2 n=0 f g
  rm -rf "$dir"
  mkdir -p "$dir"
  case $target in
    html | plain_text | gemini | gopher_menu | markdown)
      for f in "${fixtures[@]}"; do
        [ -f "$f" ] || continue
        for g in "${geometries[@]}"; do
          seed "$dir/$((n++))" "$g" "$f"
        done
      done
      ;;
    installation)
      for f in "${fixtures[@]}"; do
        [ -f "$f" ] || continue
        local name=${f##*/} type
        type=$(content_type "$f")
        seed "$dir/$((n++))" "${geometries[0]}P$(field "$type")$(field "http://h/$name")" "$f"
        seed "$dir/$((n++))" "${geometries[1]}\x00$(field "")$(field "/dir/$name#top")" "$f"
      done
      ;;
    settings)
      seed "$dir/$((n++))" 'window 1024 768\nchar 10 20\nfontscale 2\nbgcolor 255 255 255\nfgcolor 0 0 0\nlinkbgcol 0 0 255\nlinkbgsel 255 0 0\nfindbgcol 128 128 0\nstatusbgcol 9 9 9\ndldir Downloads\nfont vga\n'
      seed "$dir/$((n++))" "window 320 200\r\nfont ttf $font 16\r\n# a remark\r\n"
      seed "$dir/$((n++))" 'font cga\nchar 4 4\nwindow 800 600 wide\n   # window 100 100\nbgcolor 256 0 0\nfontscale -2\n'
      ;;
    utf8)
      for f in "${fixtures[@]}"; do
        [ -f "$f" ] && seed "$dir/$((n++))" '' "$f"
      done
      seed "$dir/$((n++))" '\xc3\xa9\xe9a\xc0\x80\xf4\x90\x80\x80\xed\xa0\x80\xf8\x80\xe2\x82'
      ;;
    find)
      for f in "${fixtures[@]}"; do
        [ -f "$f" ] || continue
        for layout in 0 1 2 3 4; do
          seed "$dir/$((n++))" "${geometries[0]}\\x0$layout\x80\x02\xe0\x01\x00\x00\x00\x00\x00\x01\x00\x00$(field "the")\x10\x00\x00\x01\x08\x02\x02\x03\x04\x05\x06\x07\x0d\x10\x2d\x35\x00" "$f"
        done
      done
      ;;
    url)
      local link
      for link in c.html /x ../up.txt '#frag' '?q=1' //other/p 'https://other/' 'gopher://h/1/m' \
        'a b.txt' 'mailto:x@y' ''; do
        seed "$dir/$((n++))" "$(field 'http://h/a/b.html?x#y')$(literal "$link")"
        seed "$dir/$((n++))" "$(field '/home/me/page.html')$(literal "$link")"
      done
      ;;
    gopher_type)
      for f in / /1/dir /1 /0/readme.md /0/page.gmi /0/x /0/a%20b /9/notes.txt /9/file.bin \
        /hURL:http://web/x.html /I/photo.gif; do
        seed "$dir/$((n++))" "$(literal "gopher://h:70$f")"
      done
      ;;
    gemini_header)
      local line
      for line in '20 text/gemini' '20 text/gemini; lang=en; charset=ISO-8859-1' '20' '20 ' \
        '10 Your name?' '11 Password' '31 gemini://h/next' '44 slow down' '51 Not found' \
        '60 certificate' '2x bad' '9 short' '20  two spaces'; do
        seed "$dir/$((n++))" "$(literal "$line")"
      done
      ;;
    response)
      local crlf=$'\r\n' head type
      for f in "${fixtures[@]}"; do
        [ -f "$f" ] || continue
        type=$(content_type "$f")
        head="HTTP/1.1 200 OK${crlf}Content-Type: $type${crlf}Content-Length: $(stat -c %s "$f")$crlf$crlf"
        response_seed "$dir/$((n++))" "$(http_address "$type")" "$head" "$head" "$f"
        response_seed "$dir/$((n++))" 17 "$head" "$head" "$f"
        seed "$dir/$((n++))" "$(printf '\\x%02x' "$(gopher_address "$type")")\x00\x00\x00\x00" "$f"
      done
      head="HTTP/1.1 200 OK${crlf}Content-Type: text/html$crlf$crlf"
      response_seed "$dir/$((n++))" 1 "$head" \
        "${head%$crlf}Transfer-Encoding: chunked$crlf${crlf}5$crlf<p>hi${crlf}0$crlf$crlf"
      head="HTTP/1.1 301 Moved${crlf}Location: /there.html${crlf}Content-Type: text/html$crlf"
      response_seed "$dir/$((n++))" 6 "$head$crlf" "$head${crlf}<a href=/there.html>there</a>"
      response_seed "$dir/$((n++))" 0 "" "HTTP/1.0 200 OK$crlf${crlf}no length, no type"
      ;;
    painter)
      # The layout and font byte, cells 8 x 16, 16 x 16 and 96 x 8, windows
      # 640 x 480, 1 x 1 and 4096 x 4096, scroll offsets of 0, 40 and far
      # up, columns 80, none and 3, then focus, match, origin and texts.
      local view=('\x00\x08\x80\x02\xe0\x01\x00\x00\x00\x00\x50\x01\x00'
        '\x08\x08\x00\x00\x00\x00\x28\x00\x00\x00\x00\x02\x00'
        '\x58\x00\xff\x0f\xff\x0f\x00\x00\x00\x80\x03\xff\xff')
      local tail='\x02\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x06status\x0a:dl http:/'
      local layout v
      for f in "${fixtures[@]}"; do
        [ -f "$f" ] || continue
        case $(content_type "$f") in
          text/html) layout=1 ;;
          text/markdown) layout=2 ;;
          text/gemini) layout=3 ;;
          text/gopher) layout=4 ;;
          *) layout=0 ;;
        esac
        for v in "${view[@]}"; do
          seed "$dir/$((n++))" "\\x0$layout$v$tail" "$f"
        done
        seed "$dir/$((n++))" "\\x8$layout${view[0]}$tail" "$f"
      done
      ;;
    prompt)
      # Operations: 0 types, 1 and 2 paste, 3 Backspace, 4 Escape, 5 Enter,
      # 6 a browsing key, 7 opens the prompt, 8 submits, 9 runs a command.
      seed "$dir/$((n++))" "\x00\x07$(field ':dl http://127.0.0.1/file.bin')\x05\x07$(field 'http://127.0.0.1/next.html')\x05"
      seed "$dir/$((n++))" "\x01\x07\x00\x00$(field $'h\xc3\xa9\xe2\x82\xac')\x03\x03\x03\x00$(field 'x')\x04"
      seed "$dir/$((n++))" "\x02\x06\x05\x06\x03\x06\x49\x05\x06\x00\x01\x02\x00ab\x05"
      seed "$dir/$((n++))" "\x00\x06\x05\x06\x05\x05\x09$(field 'page 3')\x08$(field 'page.txt')\x08$(field '/end')\x09$(field 'copy text')\x01\x03\x00:ab\x05"
      seed "$dir/$((n++))" "\x00\x07\x00\x00\x20$(printf 'x%.0s' {1..32})\x02\x00\x01$(printf 'y%.0s' {1..256})\x05"
      ;;
    truetype)
      if [ -f "$font" ]; then
        seed "$dir/$((n++))" '\x0f\x1f' "$font"
        seed "$dir/$((n++))" '\x07\x5f' "$font"
        local size
        size=$(stat -c %s "$font")
        for cut in 12 100 1000 10000 $((size / 2)) $((size - 1000)) $((size - 1)); do
          head -c "$cut" "$font" >"$dir/cut"
          seed "$dir/$((n++))" '\x0f\x1f' "$dir/cut"
        done
        rm "$dir/cut"
      fi
      ;;
  esac
}

dictionary() {
  case $1 in
    html | installation | painter) echo -dict=fuzz/html.dict ;;
    gemini | gopher_menu | markdown | plain_text | find) echo -dict=fuzz/markup.dict ;;
    settings) echo -dict=fuzz/settings.dict ;;
    response) echo -dict=fuzz/http.dict ;;
    prompt) echo -dict=fuzz/prompt.dict ;;
  esac
}

# The longest input of a target: whole pages for the layouts, a font for
# truetype, three answers for response, a short session for prompt.
max_len() {
  case $1 in
    truetype) [ -f "$font" ] && echo $(($(stat -c %s "$font") + 2)) || echo 1000000 ;;
    response) echo 70000 ;;
    settings | url | gopher_type | utf8 | prompt | gemini_header) echo 4096 ;;
    *) echo 200000 ;;
  esac
}

# The options of every run of the target $1, finds going to the folder $2.
# -close_fd_mask=1: the TrueType batches print a statistics line each.
fuzz_options() {
  # shellcheck disable=SC2046
  echo $(dictionary "$1") -max_len="$(max_len "$1")" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$2/$1-"
}

# CI's fixed runs (fuzz/fixed_run.sh): the seed, and the number of runs of
# the target $1, its corpus included: some 20 to 40 seconds of each on a
# loaded machine, about as long as the time-limited runs CI made before.
fixed_seed=1
fixed_runs() {
  case $1 in
    gemini_header | gopher_type) echo 1000000 ;;
    url) echo 300000 ;;
    gopher_menu) echo 80000 ;;
    plain_text | gemini | utf8) echo 60000 ;;
    html) echo 40000 ;;
    installation | painter) echo 30000 ;;
    markdown | find) echo 20000 ;;
    response) echo 8000 ;;
    prompt) echo 4000 ;;
    settings) echo 120 ;;
    truetype) echo 800 ;;
    *) echo 20000 ;;
  esac
}
