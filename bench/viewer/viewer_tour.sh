#!/bin/sh
# A tour of the viewer on the demo exhibition, headless, with a screenshot at every stop: a text
# target from the home pager and its kebab menu, a theme tile, the document list (SM09) and a
# document's web view, the protected treasury (SM10: a wrong word, then the right one), the map
# (SM11) with link, shop and route in its menu, a video and an audio target (SM03, SM07), and the
# share sheet of the main menu. SM09 to SM11, SM03 and SM07 are reached from the favourites, which
# the tour writes into a fresh store first.
# Usage: bench/viewer/viewer_tour.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/default}
out=${2:-$(mktemp -d /tmp/zeko-viewer-tour.XXXXXX)}
mkdir -p "$out/shots" "$out/home"
store="$out/data/zekoContent/zeko-demo.invalid/376_122"
mkdir -p "$store"
printf 'SM09{Die Ordnung der Tuchmacherzunft}\nSM10{Die Schatzkammer}\nSM11{Karte des Amtes Wendelstadt}\nSM03{Die Tuchmacher}\nSM07{Audioguide Altstadt}\n' > "$store/MyFavorites.txt"
sed "s#SHOTS/#$out/shots/#" "$here/viewer_tour.txt" > "$out/tour.txt"
HOME="$out/home" "$build/bin/zeko-guide" --demo --headless --simulated-clock --until ready \
  --data-dir "$out/data" --cache-dir "$out/cache" --script "$out/tour.txt" --dump "$out/end.json" > "$out/log.txt" 2>&1
echo "screenshots in $out/shots"
