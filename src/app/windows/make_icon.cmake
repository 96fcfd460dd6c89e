# Run at build time (cmake -P): renders the logo at the sizes Windows asks for and packs them into
# one .ico (rsvg-convert from librsvg2-bin, icotool from icoutils). The largest is kept as PNG
# inside the icon, as Windows does since Vista; the small ones as bitmaps, which every part of
# Windows reads.
#   -DLOGO=<svg> -DOUTPUT=<ico> -DWORK=<folder> -DRSVG=<rsvg-convert> -DICOTOOL=<icotool>
set(sizes 16 20 24 32 40 48 64 96 128)
file(MAKE_DIRECTORY ${WORK})
set(bitmaps)
foreach(size IN LISTS sizes ITEMS 256)
    execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -a -o ${WORK}/${size}.png ${LOGO}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "rsvg-convert could not render ${LOGO} at ${size} px")
    endif()
    if(NOT size EQUAL 256)
        list(APPEND bitmaps ${WORK}/${size}.png)
    endif()
endforeach()
execute_process(COMMAND ${ICOTOOL} -c -o ${OUTPUT} ${bitmaps} -r ${WORK}/256.png RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "icotool could not make ${OUTPUT}")
endif()
