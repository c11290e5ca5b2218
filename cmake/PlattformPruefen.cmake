# Checks that operating-system interfaces outside Qt are used only in the platform files, so the
# tree builds on Windows and Unix alike. Run: cmake -DQUELLEN=<source dir> -P PlattformPruefen.cmake
set(erlaubt src/shell/core/Plattform.cpp tools/sentrax-sim/Pty.cpp tools/sentrax-sim/Pty.h)
file(GLOB_RECURSE dateien RELATIVE ${QUELLEN}
     ${QUELLEN}/src/*.cpp ${QUELLEN}/src/*.h ${QUELLEN}/app/*.cpp ${QUELLEN}/app/*.h
     ${QUELLEN}/tools/*.cpp ${QUELLEN}/tools/*.h)
# POSIX and Windows headers, and the calls people reach for without them.
set(muster "#[ \t]*include[ \t]*<(unistd|termios|fcntl|pty|pwd|grp|dlfcn|signal|poll|syslog|windows|winsock2?|io|direct|process|conio|shlobj|lmcons)\\.h>|#[ \t]*include[ \t]*<sys/|[^A-Za-z_.>](getuid|geteuid|getpid|getenv|setenv|popen|fork|execv|ioctl|tcsetattr|posix_openpt|GetUserName|CreateFile|RegOpenKey)[ \t]*\\(")
set(fehler "")
foreach(d ${dateien})
  list(FIND erlaubt ${d} i)
  if(NOT i EQUAL -1)
    continue()
  endif()
  file(STRINGS ${QUELLEN}/${d} zeilen REGEX "${muster}")
  foreach(z ${zeilen})
    string(APPEND fehler "${d}: ${z}\n")
  endforeach()
endforeach()
if(fehler)
  message(FATAL_ERROR "operating-system calls outside the platform files:\n${fehler}")
endif()
list(LENGTH dateien n)
message(STATUS "${n} source files checked, operating-system calls only in: ${erlaubt}")
