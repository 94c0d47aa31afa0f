// stb's PNG writer is header-only; its one implementation for the browser build lives here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
