# Steps shared by render-effect.cmake and render-theme.cmake. Levels are in
# hundredths of a dB, since CMake counts in whole numbers.

# Runs a program; its failure stops the build with the sound's name
# (sound_name) and what the program said. Its output lands in run_output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "${sound_name}: ${ARGN}\n${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

# The RMS level that "sox FILE -n ... stats" reports (its first column, the
# whole file), into OUT; nothing when the stats hold no level (silence).
function(sound_rms_level stats out)
  unset(${out} PARENT_SCOPE)
  if(stats MATCHES "RMS lev dB +(-?)([0-9]+)\\.([0-9][0-9])")
    math(EXPR level "${CMAKE_MATCH_2} * 100 + ${CMAKE_MATCH_3}")
    if(CMAKE_MATCH_1)
      math(EXPR level "-${level}")
    endif()
    set(${out} ${level} PARENT_SCOPE)
  endif()
endfunction()

# The gain that brings a sound at LEVEL down to TARGET, never up, as sox's
# gain argument ("-2.05") into OUT.
function(sound_trim level target out)
  math(EXPR trim "${level} - ${target}")
  if(trim LESS 0)
    set(trim 0)
  endif()
  math(EXPR whole "${trim} / 100")
  math(EXPR hundredths "${trim} % 100 + 100")
  string(SUBSTRING "${hundredths}" 1 2 hundredths)
  set(${out} "-${whole}.${hundredths}" PARENT_SCOPE)
endfunction()

# Writes SOURCE, trimmed by GAIN, as the MP3 OUTPUT: 16 bits without dither,
# then lame at a fixed bit rate with its header of encoder delay and padding,
# which the mixer's decoder reads to give back exactly the samples made.
function(sound_encode source gain output)
  get_filename_component(stem ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  set(pcm ${folder}/${stem}-16.wav)
  run(${SOX} -R -D ${source} -b 16 ${pcm} gain ${gain})
  get_filename_component(output_dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${output_dir})
  run(${LAME} --quiet --cbr -b 128 -q 2 ${pcm} ${output})
endfunction()
