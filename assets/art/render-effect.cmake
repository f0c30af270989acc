# Makes one sound effect from its recipe in sounds.txt (the format is
# described at the top of that file). Each layer is synthesised by sox on
# its own, the layers are mixed, the "then" effects shape the mix, and the
# result is normalised twice: to a peak of -3 dBFS, then down to the
# effects' common loudness, the RMS level of the loudest 50 ms. An effect
# too spiky to reach that loudness under the peak stays at -3 dBFS peak
# (the sound test then names it). lame encodes the MP3 with its header of
# encoder delay and padding, so that the mixer's decoder starts on the
# first sample. sox runs repeatable (its noise seeded the same way every
# time), without dither, lame at a fixed bit rate: the bytes are the same
# on every build.
#
#   cmake -DSOX=... -DLAME=... -DRECIPES=sounds.txt -DNAME=shoot.mp3
#         -DOUTPUT=... -DWORK_DIR=... -P render-effect.cmake

set(loudness_target -1400)  # hundredths of a dB: -14 dBFS over the loudest 50 ms
set(rate 44100)

foreach(variable SOX LAME RECIPES NAME OUTPUT WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "render-effect.cmake: ${variable} is not set")
  endif()
endforeach()

set(sound_name ${NAME})
include(${CMAKE_CURRENT_LIST_DIR}/sound-steps.cmake)

# The recipe: the line "NAME:" and the indented lines after it.
file(STRINGS ${RECIPES} lines)
set(layers)
set(shaping)
set(inside FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^:]*):")
    set(inside FALSE)
    if(CMAKE_MATCH_1 STREQUAL NAME)
      set(inside TRUE)
    endif()
  elseif(inside AND line MATCHES "^[ \t]+layer[ \t]+(.*)$")
    list(APPEND layers "${CMAKE_MATCH_1}")
  elseif(inside AND line MATCHES "^[ \t]+then[ \t]+(.*)$")
    set(shaping "${shaping} ${CMAKE_MATCH_1}")
  elseif(inside AND line MATCHES "^[ \t]+[^ \t]")
    message(FATAL_ERROR "${RECIPES}: ${NAME}: neither a layer nor a then line: ${line}")
  endif()
endforeach()
if(NOT layers)
  message(FATAL_ERROR "${RECIPES}: ${NAME} has no layer")
endif()

file(MAKE_DIRECTORY ${WORK_DIR})
string(MAKE_C_IDENTIFIER ${NAME} stem)
set(layer_files)
set(index 0)
foreach(layer IN LISTS layers)
  separate_arguments(arguments UNIX_COMMAND "${layer}")
  set(layer_file ${WORK_DIR}/${stem}-layer${index}.wav)
  # sox draws swept square, triangle and saw waves a little off centre: the
  # high-pass takes the offset away before it costs headroom or clicks.
  run(${SOX} -R -D -n -r ${rate} -c 1 -b 32 -e float ${layer_file} ${arguments} highpass 20)
  list(APPEND layer_files ${layer_file})
  math(EXPR index "${index} + 1")
endforeach()

set(shaped ${WORK_DIR}/${stem}-shaped.wav)
separate_arguments(shaping UNIX_COMMAND "${shaping}")
list(LENGTH layer_files layer_count)
if(layer_count GREATER 1)
  run(${SOX} -R -D -m ${layer_files} -b 32 -e float ${shaped} ${shaping} gain -n -3)
else()
  run(${SOX} -R -D ${layer_files} -b 32 -e float ${shaped} ${shaping} gain -n -3)
endif()

# Loudness: the RMS level of the loudest 50 ms, looked for every 25 ms.
run(${SOX} ${shaped} -n stats)
if(NOT run_output MATCHES "Length s +([0-9]+)\\.([0-9][0-9][0-9])")
  message(FATAL_ERROR "${NAME}: sox stats gave no length:\n${run_output}")
endif()
math(EXPR length_ms "${CMAKE_MATCH_1} * 1000 + ${CMAKE_MATCH_2}")
set(loudness -100000)
set(start_ms 0)
while(start_ms LESS length_ms)
  math(EXPR start_whole "${start_ms} / 1000")
  math(EXPR start_fraction "${start_ms} % 1000 + 1000")
  string(SUBSTRING "${start_fraction}" 1 3 start_fraction)
  run(${SOX} ${shaped} -n trim ${start_whole}.${start_fraction} 0.05 stats)
  sound_rms_level("${run_output}" measured)
  if(DEFINED measured AND measured GREATER loudness)
    set(loudness ${measured})
  endif()
  math(EXPR start_ms "${start_ms} + 25")
endwhile()
sound_trim(${loudness} ${loudness_target} gain)
sound_encode(${shaped} ${gain} ${OUTPUT})
