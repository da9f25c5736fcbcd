# Adds DIR when it has a CMakeLists.txt, otherwise each direct subfolder of DIR
# that has one (so platform/<library>/ and tests/<area>/ join by being there).
function(velmora_add_subdirectories dir)
    set(abs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(EXISTS ${abs}/CMakeLists.txt)
        add_subdirectory(${dir})
        return()
    endif()
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${abs} ${abs}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${abs}/${child} AND EXISTS ${abs}/${child}/CMakeLists.txt)
            add_subdirectory(${dir}/${child})
        endif()
    endforeach()
endfunction()

# velmora_add_qtest(NAME <name> SOURCES <files...> LIBS <targets...>)
# A Qt Test program run by ctest on the offscreen platform.
function(velmora_add_qtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()

# velmora_add_gtest(NAME <name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest program whose cases ctest runs one by one (one process each).
function(velmora_add_gtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
    # The discovered tests get their environment from a script that ctest reads after the
    # discovery's own: gtest_discover_tests would keep only the first entry of a list.
    set(environment "QT_QPA_PLATFORM=offscreen" ${T_ENV})
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cmake")
    file(WRITE ${script}
        "if(${T_NAME}_TESTS)\n"
        "    set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT \"${environment}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
