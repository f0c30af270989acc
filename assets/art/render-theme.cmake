# Renders one theme into the MP3 the game plays. zavro-compose writes its
# MIDI and tells the loop's length; fluidsynth plays it with the General
# MIDI soundfont into raw float samples (a few seconds past the loop, where
# the last notes and the reverb ring out); sox folds that tail back onto
# the start, so that the end runs into the beginning without a cut or a
# gap, normalises the peak to -1.5 dBFS and trims a theme louder than the
# themes' common loudness down to it; lame encodes the MP3 at a fixed bit
# rate with its header of encoder delay and padding, which the mixer's
# decoder reads to give back exactly the loop, not a sample more.
# One synthesis thread, no dither: the bytes are the same on every build.
#
#   cmake -DCOMPOSER=... -DFLUIDSYNTH=... -DSOX=... -DLAME=... -DSOUNDFONT=...
#         -DTHEME=stage-1 -DOUTPUT=... -DWORK_DIR=... -P render-theme.cmake

set(rate 44100)
set(loudness_target -2000)  # hundredths of a dB: -20 dBFS RMS over the whole loop

foreach(variable COMPOSER FLUIDSYNTH SOX LAME SOUNDFONT THEME OUTPUT WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "render-theme.cmake: ${variable} is not set")
  endif()
endforeach()

set(sound_name ${THEME})
include(${CMAKE_CURRENT_LIST_DIR}/sound-steps.cmake)

file(MAKE_DIRECTORY ${WORK_DIR})
set(midi ${WORK_DIR}/${THEME}.mid)
set(samples ${WORK_DIR}/${THEME}.f32)
set(body ${WORK_DIR}/${THEME}-body.wav)
set(tail ${WORK_DIR}/${THEME}-tail.wav)
set(joined ${WORK_DIR}/${THEME}.wav)

run(${COMPOSER} ${THEME} ${midi})
if(NOT run_output MATCHES "loop_samples=([0-9]+)")
  message(FATAL_ERROR "${THEME}: the composer did not tell the loop's length")
endif()
set(loop ${CMAKE_MATCH_1})

run(${FLUIDSYNTH} -n -i -q -F ${samples} -T raw -O float -E little -r ${rate} -g 0.5
    -o synth.cpu-cores=1 ${SOUNDFONT} ${midi})

set(raw -t f32 -L -r ${rate} -c 2)
# The soundfont's synth bass sits off centre; the high-pass runs over the
# whole render, before the cut, so that both parts join as they were.
run(${SOX} -R -D ${raw} ${samples} -e float -b 32 ${body} highpass 20 trim 0 ${loop}s)
run(${SOX} -R -D ${raw} ${samples} -e float -b 32 ${tail} highpass 20 trim ${loop}s)
run(${SOX} -R -D -m -v 1 ${body} -v 1 ${tail} -e float -b 32 ${joined} gain -n -1.5)

# One loudness for all themes, so that no world is louder than another.
run(${SOX} ${joined} -n stats)
sound_rms_level("${run_output}" level)
sound_trim(${level} ${loudness_target} gain)
sound_encode(${joined} ${gain} ${OUTPUT})
