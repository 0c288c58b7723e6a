# Finds the Debian packages of scripts/packages.txt and wraps them as targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(EXPAT REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET libcjson)
pkg_check_modules(LOG4CPP REQUIRED IMPORTED_TARGET log4cpp)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The few window operations wx does not offer (window groups, native dialogs).
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)


# FindwxWidgets gives variables, not targets: wrap them once. Only window
# libraries link dax_wx.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base html adv aui xml propgrid)
add_library(dax_wx INTERFACE)
target_include_directories(dax_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(dax_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(dax_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(dax_wx INTERFACE ${wxWidgets_LIBRARIES})
