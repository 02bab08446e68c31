# The libraries of the browser build, as scripts/web.sh leaves them: static
# WebAssembly libraries and headers under one prefix (CMake targets named as
# the native build's, so the engine links the same names).
set(KESTOVA_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the WebAssembly libraries")
if(NOT KESTOVA_WEB_PREFIX OR NOT EXISTS ${KESTOVA_WEB_PREFIX}/include)
  message(FATAL_ERROR "KESTOVA_WEB_PREFIX must name the libraries built by scripts/web.sh")
endif()
set(web_include ${KESTOVA_WEB_PREFIX}/include)
set(web_lib ${KESTOVA_WEB_PREFIX}/lib)

function(kestova_web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  # Checked at link time (scripts/web.sh builds them before the game).
  foreach(lib ${arg_LIBS})
    list(APPEND libs ${web_lib}/${lib})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

kestova_web_library(glm::glm INCLUDES ${web_include})
kestova_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
kestova_web_library(box2d::box2d LIBS libbox2d.a INCLUDES ${web_include})
kestova_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${web_include} ${web_include}/SDL2)
kestova_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a INCLUDES ${web_include}/SDL2)
kestova_web_library(web::bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                    INCLUDES ${web_include}/bullet)
