# Warnings shared by every target of the project; with ZAN_WERROR (the
# default) a warning fails the build.
add_library(zan_warnings INTERFACE)
target_compile_options(zan_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual
    -Wformat=2 -Wimplicit-fallthrough
    $<$<BOOL:${ZAN_WERROR}>:-Werror>)
target_compile_definitions(zan_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
