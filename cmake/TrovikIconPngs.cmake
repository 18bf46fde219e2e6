# SPDX-License-Identifier: GPL-3.0-or-later
# Where Qt SVG is missing (the Windows build), the window's pictures are drawn on the build
# machine into PNGs at the sizes the window shows them, at device pixel ratios 1, 1.5 and 2:
# :/icons/png/NAME_WxH.png, W and H in pixels (window/iconpicture_png.cpp picks them).
# Each entry: a name, or the stem of numbered names (usb -> usb0, usb1), and its size in the window
# (window/imageview.cpp and the main window's single pictures).
set(TROVIK_ICON_SIZES
  usb:72x72 flag_ru:45x45 flag_gb:45x45 sens:72x72 key:72x72 interval:72x72 map:56x56 gsm:48x48
  sim1_:84x84 sim2_:84x84 level:84x60 send:48x48
  firmware:34x34 id:34x34 imei:34x34 battery:34x34 clock:34x34 wakeup:34x34 thermo:34x34
  save:40x40 clear:40x40 settings:40x40 upload:40x40 archive:40x40
  # The window icon, as Windows asks for it (title bar, task bar, Alt-Tab).
  trovik:16x16 trovik:24x24 trovik:32x32 trovik:48x48 trovik:64x64 trovik:128x128 trovik:256x256)

function(trovik_icon_pngs target svgs)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/icons-png)
  set(pngs)
  foreach(svg ${svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(sizes)
    foreach(entry ${TROVIK_ICON_SIZES})
      string(REPLACE ":" ";" parts ${entry})
      list(GET parts 0 stem)
      list(GET parts 1 size)
      if(name MATCHES "^${stem}[0-9]*$")
        list(APPEND sizes ${size})
      endif()
    endforeach()
    if(NOT sizes)
      message(FATAL_ERROR "No size for the picture ${name}: add it to TROVIK_ICON_SIZES")
    endif()
    foreach(size ${sizes})
      string(REPLACE "x" ";" wh ${size})
      list(GET wh 0 w)
      list(GET wh 1 h)
      if(name STREQUAL "trovik")
        set(ratios 2) # the icon sizes are already pixels
      else()
        set(ratios 2 3 4)
      endif()
      foreach(half ${ratios})
        if(name STREQUAL "trovik")
          set(pw ${w})
          set(ph ${h})
        else()
          # As QSizeF * ratio rounded: halves up.
          math(EXPR pw "(${w} * ${half} + 1) / 2")
          math(EXPR ph "(${h} * ${half} + 1) / 2")
        endif()
        set(png ${out}/icons/png/${name}_${pw}x${ph}.png)
        if(NOT png IN_LIST pngs)
          add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/png
            COMMAND ${TROVIK_HOST_SVGTOPNG} ${svg} ${pw}x${ph} ${png}
            DEPENDS ${svg}
            VERBATIM)
          list(APPEND pngs ${png})
        endif()
      endforeach()
    endforeach()
  endforeach()
  qt_add_resources(${target} trovik_icon_pngs PREFIX "/" BASE ${out} FILES ${pngs})
endfunction()
