# What a desktop and a package need beside the programs: the icon drawn by
# zavro-art from its own recipe book, manual pages made by help2man from
# each program's --help and --version, the desktop entry, the AppStream
# metadata and the documents Debian asks for. All are made by the build and
# installed with the game.
set(ZAVRO_APP_ID org.zavro.Zavro)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

# The icon in the hicolor sizes and as a scalable drawing, one picture of the
# emblem book each.
set(emblem_book ${PROJECT_SOURCE_DIR}/assets/art/emblem.json)
set(emblem_recipes ${emblem_book})
foreach(included kit.json devils.json icons.json)
  list(APPEND emblem_recipes ${PROJECT_SOURCE_DIR}/assets/art/${included})
endforeach()
set(icon_files icons/hicolor/scalable/apps/${ZAVRO_APP_ID}.svg)
set(icon_outputs ${desktop_out}/${icon_files})
foreach(size 16 24 32 48 64 128 256 512)
  set(icon icons/hicolor/${size}x${size}/apps/${ZAVRO_APP_ID}.png)
  list(APPEND icon_files ${icon})
  list(APPEND icon_outputs ${desktop_out}/${icon})
endforeach()
set(art_command $<TARGET_FILE:zavro-art>)
if(ZAVRO_SANITIZE)
  set(art_command ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/cairo-svg-leaks.supp
      ${art_command})
endif()
add_custom_command(
  OUTPUT ${icon_outputs}
  COMMAND ${art_command} ${emblem_book} ${desktop_out} ${icon_files}
  DEPENDS zavro-art ${emblem_recipes}
  COMMENT "Drawing the icon"
  VERBATIM)

# Manual pages: section 6 for the game, 1 for the tools. The game's page
# adds its files and variables to what --help says.
find_program(HELP2MAN_PROGRAM help2man REQUIRED)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(manual_outputs)
# A program that is not a target of its own (zavro-java, a launcher) names
# the command that runs it and the targets it needs after the name.
function(zavro_manual program section name)
  set(command $<TARGET_FILE:${program}>)
  set(page_sources ${program})
  if(ARGC GREATER 3)
    set(command ${ARGV3})
    list(SUBLIST ARGV 4 -1 page_sources)
  endif()
  set(page ${desktop_out}/man/man${section}/${program}.${section})
  set(include ${PROJECT_SOURCE_DIR}/packaging/man/${program}.h2m)
  set(include_option)
  if(EXISTS ${include})
    set(include_option --include=${include})
    list(APPEND page_sources ${include})
  endif()
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/man/man${section}
    COMMAND ${HELP2MAN_PROGRAM} --no-info --no-discard-stderr --section=${section} --name=${name}
            ${include_option} --output=${page} ${command}
    COMMAND ${GZIP_PROGRAM} -9nf ${page}
    DEPENDS ${page_sources}
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  set(manual_outputs ${manual_outputs} ${page}.gz PARENT_SCOPE)
endfunction()
zavro_manual(zavro 6 "a portrait artillery puzzle game")
zavro_manual(zavro-data 1 "make and inspect the data files and the player's store of Zavro")
zavro_manual(zavro-sim 1 "play a level layout of Zavro headless and print its physics events")
zavro_manual(zavro-solve 1 "prove the levels of Zavro by searching their best plays")
zavro_manual(zavro-art 1 "draw the pictures of Zavro's art recipes")
zavro_manual(zavro-compose 1 "write the music themes of Zavro as MIDI files")
zavro_manual(zavro-java 6 "play Zavro in a Java virtual machine through its JNI library"
             ${CMAKE_BINARY_DIR}/zavro-java zavro_jni $<TARGET_PROPERTY:zavro_java,JAR_FILE>
             $<TARGET_PROPERTY:zavro_java_desktop,JAR_FILE>)

# The metainfo names this release; the changelog keeps every one.
configure_file(${PROJECT_SOURCE_DIR}/packaging/${ZAVRO_APP_ID}.metainfo.xml.in
               ${desktop_out}/${ZAVRO_APP_ID}.metainfo.xml @ONLY)
set(changelog ${desktop_out}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${desktop_out}/changelog
  COMMAND ${GZIP_PROGRAM} -9nf ${desktop_out}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)

add_custom_target(zavro_desktop_files ALL DEPENDS ${icon_outputs} ${manual_outputs} ${changelog})

install(DIRECTORY ${desktop_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(DIRECTORY ${desktop_out}/man/ DESTINATION ${CMAKE_INSTALL_MANDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZAVRO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${ZAVRO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
