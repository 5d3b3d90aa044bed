# The host and coprocessor pictures are compared on the demo's own view, light and objects.
target_link_libraries(${program} PRIVATE quirndal_demo_scene)
