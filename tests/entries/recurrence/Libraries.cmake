# An independent reference for the days on which patterns fall.
find_library(QV_LIBICAL ical REQUIRED)
target_link_libraries(${program} PRIVATE "${QV_LIBICAL}")
