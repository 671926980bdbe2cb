#!/bin/sh
# Makes the nine sound effects in assets/sounds/ from espeak-ng voices and
# sox synthesis. Each wave is cut or padded to its exact catalogue length.
# Usage: tools/assets/make_sounds.sh   (from anywhere; needs espeak-ng, sox)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/assets/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# say FILE VOICE PITCH SPEED TEXT: a raw spoken take at 22050 Hz.
say() {
  espeak-ng -v "$2" -p "$3" -s "$4" -a 180 -w "$work/$1" "$5"
}

# finish IN NAME RATE BITS SECONDS [EFFECT...]: effects, mono, the exact
# length (padded with silence, then cut), a short fade out, normalised.
finish() {
  in=$1; name=$2; rate=$3; bits=$4; len=$5
  shift 5
  encoding=signed-integer
  [ "$bits" = 8 ] && encoding=unsigned-integer
  sox "$work/$in" -r "$rate" -b "$bits" -e "$encoding" -c 1 "$out/$name.wav" \
    gain -8 "$@" rate "$rate" norm -1 pad 0 5 trim 0 "$len" fade t 0 "$len" 0.03 dither -s
}

# 0 SndStageStart: "Stage start!" in a bright voice, with a little hall.
say start.wav ja 62 150 "すてーじ、すたーと！"
finish start.wav SndStageStart 22050 16 2.47 \
  pad 0.25 0 chorus 0.7 0.9 45 0.4 0.25 2 -t pad 0 1 reverb 35 50 60

# 1 SndHover: a high, quick voice blip.
say hover.wav ja 95 260 "ぽっ"
finish hover.wav SndHover 11025 8 0.30 silence 1 0.01 1% pitch 300 tempo 1.4

# 2 SndJingle: the maker's name sung over a rising bell arpeggio.
say jingle_voice.wav en-us 70 165 "Zobolux Soft!"
sox -n -r 22050 -c 1 "$work/bell1.wav" synth 1.4 pluck C5 fade q 0.005 1.4 1.2 vol 0.5
sox -n -r 22050 -c 1 "$work/bell2.wav" synth 1.3 pluck E5 fade q 0.005 1.3 1.1 pad 0.1 0 vol 0.5
sox -n -r 22050 -c 1 "$work/bell3.wav" synth 1.2 pluck G5 fade q 0.005 1.2 1.0 pad 0.2 0 vol 0.5
sox -n -r 22050 -c 1 "$work/bell4.wav" synth 1.1 pluck C6 fade q 0.005 1.1 0.9 pad 0.3 0 vol 0.5
sox "$work/jingle_voice.wav" -r 22050 "$work/jingle_v.wav" gain -6 silence 1 0.01 1% pitch 200 pad 0.05 0
sox -m "$work/bell1.wav" "$work/bell2.wav" "$work/bell3.wav" "$work/bell4.wav" \
  "$work/jingle_v.wav" "$work/jingle.wav"
finish jingle.wav SndJingle 22050 16 1.39 pad 0 1 reverb 30 50 70

# 3 SndClear: a short cheer, doubled voices.
say clear.wav ja 80 230 "やったー！"
finish clear.wav SndClear 22050 16 0.56 silence 1 0.01 1% tempo 1.25 chorus 0.6 0.9 50 0.4 0.25 2 -t 60 0.32 0.4 2.3 -t

# 4 SndPop: a falling sine blip with a click of noise.
sox -n -r 11025 -c 1 "$work/pop_tone.wav" synth 0.2 sine 1400-300 fade q 0.002 0.2 0.15
sox -n -r 11025 -c 1 "$work/pop_click.wav" synth 0.02 whitenoise vol 0.3 fade q 0.001 0.02 0.015
sox -m "$work/pop_tone.wav" "$work/pop_click.wav" "$work/pop.wav"
finish pop.wav SndPop 11025 8 0.23

# 5 SndHit: a deeper pop that rings out.
sox -n -r 11025 -c 1 "$work/hit_tone.wav" synth 0.6 sine 900-120 fade q 0.002 0.6 0.5
sox -n -r 11025 -c 1 "$work/hit_click.wav" synth 0.04 brownnoise vol 0.6 fade q 0.001 0.04 0.03
sox -m "$work/hit_tone.wav" "$work/hit_click.wav" "$work/hit_dry.wav"
sox "$work/hit_dry.wav" "$work/hit.wav" gain -6 pad 0 0.8 echo 0.8 0.7 180 0.45 360 0.25 reverb 40
finish hit.wav SndHit 11025 8 1.28

# 6 SndFail: "Oh no, failed..." in a low, sinking voice.
say fail.wav ja 30 140 "あーあ、しっぱい…"
finish fail.wav SndFail 22050 16 1.62 silence 1 0.01 1% tempo 1.15 bend 0.5,-250,0.5 pad 0 1 reverb 25

# 7 SndClick: a short shout.
say click.wav ja 75 210 "はいっ！"
finish click.wav SndClick 11025 16 0.53 silence 1 0.01 1% overdrive 6 gain -4

# 8 SndTitle: the title called out with an echoing hall.
say title.wav ja 55 130 "むるか、つー！"
finish title.wav SndTitle 22050 16 2.00 silence 1 0.01 1% pad 0.05 1 echo 0.8 0.8 120 0.35 reverb 45 50 80

for f in "$out"/*.wav; do
  printf '%s %s\n' "$(basename "$f")" "$(sox --i -D "$f")"
done
