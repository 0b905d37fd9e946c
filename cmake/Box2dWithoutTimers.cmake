# Box2D from Debian's source package (BRIMOZA_BOX2D_SOURCE, unpacked by tools/setup.sh), built into
# the game with its profiling timers stopped. Debian's library reads the clock about twenty times a
# step to fill in b2Profile, which the game never looks at; for a level's few bodies that is more
# than half of the step. Everything else is Box2D's own code, compiled with the game's floating-point
# rules, so a flight is the same bit for bit as with Debian's library and in the web build.
set(BOX2D_TIMER ${BRIMOZA_BOX2D_SOURCE}/src/common/b2_timer.cpp)
if(NOT EXISTS ${BOX2D_TIMER})
  message(FATAL_ERROR "BRIMOZA_BOX2D_SOURCE=${BRIMOZA_BOX2D_SOURCE} is not Box2D's source: no src/common/b2_timer.cpp")
endif()
file(GLOB_RECURSE BOX2D_SOURCES ${BRIMOZA_BOX2D_SOURCE}/src/*.cpp)
list(REMOVE_ITEM BOX2D_SOURCES ${BOX2D_TIMER})

# The timer file's own branch for systems it has no clock for: the timers read 0 and cost nothing.
# The header, and so the timer's layout, stays Box2D's.
set(LINUX_TIMER "#elif defined(__linux__) || defined (__APPLE__)")
file(READ ${BOX2D_TIMER} timer)
string(FIND "${timer}" "${LINUX_TIMER}" linux_timer_at)
if(linux_timer_at EQUAL -1)
  message(FATAL_ERROR "${BOX2D_TIMER} has no line \"${LINUX_TIMER}\" to stop the timers at")
endif()
string(REPLACE "${LINUX_TIMER}" "#elif 0" timer "${timer}")
file(WRITE ${CMAKE_BINARY_DIR}/box2d/b2_timer.cpp.new "${timer}")
file(COPY_FILE ${CMAKE_BINARY_DIR}/box2d/b2_timer.cpp.new ${CMAKE_BINARY_DIR}/box2d/b2_timer.cpp ONLY_IF_DIFFERENT)

add_library(box2d STATIC ${BOX2D_SOURCES} ${CMAKE_BINARY_DIR}/box2d/b2_timer.cpp)
target_include_directories(box2d SYSTEM PUBLIC ${BRIMOZA_BOX2D_SOURCE}/include)
target_include_directories(box2d PRIVATE ${BRIMOZA_BOX2D_SOURCE}/src)
# Not our code: its warnings are Box2D's to fix.
target_compile_options(box2d PRIVATE -w)
add_library(box2d::box2d ALIAS box2d)
