# Assets carried in the application's resources, and the start-up smoke tests.
#
# The icons and the two interface fonts come from pinned npm packages that
# scripts/fetch-assets.sh puts into third_party/ (not committed); they are
# copied into the build tree under the names the console asks for, each
# package's licence beside its files. VelmPeso and the application mark are
# the project's own, committed files.

set(BRIVEL_NPM ${CMAKE_SOURCE_DIR}/third_party/node_modules)
set(BRIVEL_ASSETS ${CMAKE_BINARY_DIR}/assets)

function(brivel_require_asset path)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "Missing asset ${path}\n"
                            "Run scripts/fetch-assets.sh (or scripts/setup.sh) first.")
    endif()
endfunction()

# ---- icons: ":/qt/qml/BrivelApp/resources/icons/lucide/<name>.svg" ----------
set(BRIVEL_ICON_NAMES
    arrow-right arrow-up-right badge-check ban banknote boxes building-2 calendar-check
    calendar-clock calendar-x-2 calendar-x calendar check chevron-left chevron-right
    circle-check circle-dot circle-x circle clock corner-left-up download external-link eye-off eye
    file-text file fingerprint flag folder-open folder globe hand-coins history hourglass image-off image
    inbox info landmark layout-dashboard link-2 list-checks lock log-in log-out mail
    map-pin menu message-circle message-square messages-square monitor moon phone plus receipt
    refresh-cw rocket rotate-ccw send shield-check square-check-big trending-up
    triangle-alert undo-2 user-check user users wallet wifi-off x zoom-in zoom-out)
set(_icon_files)
foreach(name IN LISTS BRIVEL_ICON_NAMES)
    set(src ${BRIVEL_NPM}/lucide-static/icons/${name}.svg)
    brivel_require_asset(${src})
    configure_file(${src} ${BRIVEL_ASSETS}/resources/icons/lucide/${name}.svg COPYONLY)
    list(APPEND _icon_files ${BRIVEL_ASSETS}/resources/icons/lucide/${name}.svg)
endforeach()
brivel_require_asset(${BRIVEL_NPM}/lucide-static/LICENSE)
configure_file(${BRIVEL_NPM}/lucide-static/LICENSE
               ${BRIVEL_ASSETS}/resources/icons/lucide/LICENSE.txt COPYONLY)
list(APPEND _icon_files ${BRIVEL_ASSETS}/resources/icons/lucide/LICENSE.txt)
qt_add_resources(brivel_core "brivel_icons" PREFIX /qt/qml/BrivelApp BASE ${BRIVEL_ASSETS}
                 FILES ${_icon_files})

# ---- application mark: app.svg, also drawn as the window icon ----------------
qt_add_resources(brivel_core "brivel_mark" PREFIX /qt/qml/BrivelApp BASE ${CMAKE_SOURCE_DIR}
                 FILES ${CMAKE_SOURCE_DIR}/resources/icons/app.svg)

# ---- fonts: ":/brivel/fonts", stored uncompressed ---------------------------
set(_font_files)
foreach(pkg_file IN ITEMS
        "sora|Sora|400Regular|Regular" "sora|Sora|500Medium|Medium"
        "sora|Sora|600SemiBold|SemiBold" "sora|Sora|700Bold|Bold"
        "plus-jakarta-sans|PlusJakartaSans|400Regular|Regular"
        "plus-jakarta-sans|PlusJakartaSans|500Medium|Medium"
        "plus-jakarta-sans|PlusJakartaSans|600SemiBold|SemiBold"
        "plus-jakarta-sans|PlusJakartaSans|700Bold|Bold")
    string(REPLACE "|" ";" parts "${pkg_file}")
    list(GET parts 0 pkg)
    list(GET parts 1 family)
    list(GET parts 2 dir)
    list(GET parts 3 style)
    set(src ${BRIVEL_NPM}/@expo-google-fonts/${pkg}/${dir}/${family}_${dir}.ttf)
    brivel_require_asset(${src})
    configure_file(${src} ${BRIVEL_ASSETS}/fonts/${family}-${style}.ttf COPYONLY)
    list(APPEND _font_files ${BRIVEL_ASSETS}/fonts/${family}-${style}.ttf)
endforeach()
foreach(pair IN ITEMS "sora|Sora" "plus-jakarta-sans|PlusJakartaSans")
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 pkg)
    list(GET parts 1 family)
    brivel_require_asset(${BRIVEL_NPM}/@expo-google-fonts/${pkg}/LICENSE_FONT)
    configure_file(${BRIVEL_NPM}/@expo-google-fonts/${pkg}/LICENSE_FONT
                   ${BRIVEL_ASSETS}/fonts/${family}-OFL.txt COPYONLY)
    list(APPEND _font_files ${BRIVEL_ASSETS}/fonts/${family}-OFL.txt)
endforeach()
foreach(file IN ITEMS VelmPeso-Regular.ttf VelmPeso-SemiBold.ttf VelmPeso-Bold.ttf DejaVu-LICENSE.txt)
    configure_file(${CMAKE_SOURCE_DIR}/fonts/${file} ${BRIVEL_ASSETS}/fonts/${file} COPYONLY)
    list(APPEND _font_files ${BRIVEL_ASSETS}/fonts/${file})
endforeach()
qt_add_resources(brivel_core "brivel_fonts" PREFIX /brivel BASE ${BRIVEL_ASSETS}
                 OPTIONS --no-compress FILES ${_font_files})

# ---- smoke tests ------------------------------------------------------------
# The program is defined after this file is read, so the tests are added at
# the end of the top directory.
function(brivel_add_smoke_tests)
    if(NOT TARGET brivel)
        return()
    endif()
    # The real program: every screen, page, dialog and panel once, offscreen;
    # any creation error, missing document or QML warning fails it. The
    # summary names every type of the check's list: a section that adds types
    # to it (app/Smoke.cpp) raises the count here.
    set(smoke_summary "smoke: 27 type(s), 0 warning(s)")
    add_test(NAME app_smoke
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brivel> -DCODE=0 "-DEXPECT=${smoke_summary}"
                     -DWHOLE_LINE=ON -P ${CMAKE_SOURCE_DIR}/cmake/expect-smoke.cmake)
    # Pages that load on creation reach for the API: point it at a closed
    # loopback port so the check never leaves this machine.
    set(smoke_env "QT_QPA_PLATFORM=offscreen" "BRIVEL_API_URL=http://127.0.0.1:9/api/v1"
        ${BRIVEL_SANITIZER_ENV_FULL_STACKS})
    set_tests_properties(app_smoke PROPERTIES ENVIRONMENT "${smoke_env}" TIMEOUT 60)

    # The same start-up built with one deliberately broken document added to
    # the check: proves that a bad document fails it, with its name reported.
    qt_add_executable(brivel_smoke_fixture ${CMAKE_SOURCE_DIR}/app/main.cpp)
    target_link_libraries(brivel_smoke_fixture PRIVATE brivel_core)
    target_compile_definitions(brivel_smoke_fixture PRIVATE
        BRIVEL_SMOKE_EXTRA_DOCUMENT="${CMAKE_SOURCE_DIR}/tests/fixtures/smoke/BrokenDocument.qml")
    add_test(NAME app_smoke_broken_document
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brivel_smoke_fixture> -DCODE=1
                     "-DEXPECT=QML: BrokenDocument:" -P ${CMAKE_SOURCE_DIR}/cmake/expect-smoke.cmake)
    set_tests_properties(app_smoke_broken_document PROPERTIES ENVIRONMENT "${smoke_env}" TIMEOUT 60)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brivel_add_smoke_tests)
