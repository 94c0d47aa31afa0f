/* The least any SDL2 + OpenGL 3.3 game window costs on this machine's renderer, as a floor to read
 * the game's own figures against: a window of the given size that shows its first clear at once,
 * then compiles one lit program and one textured, blended one (a 3D scene and a HUD need no fewer)
 * and draws one triangle with each every frame. Built and used by tools/measure-window.
 *   bare-window WIDTH HEIGHT FRAMES    FRAMES 0: until the window is closed or the program ended */
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

static const char* kVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "uniform mat4 uModel;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vec3 n = normalize(mat3(uModel) * vec3(0.0, 0.0, 1.0));\n"
    "    float light = max(dot(n, normalize(vec3(0.3, 1.0, -0.5))), 0.0) + 0.25;\n"
    "    vColor = vec4(vec3(light) * exp(-aPosition.y * aPosition.y), 0.8);\n"
    "    gl_Position = uModel * vec4(aPosition, 1.0);\n"
    "}\n";
static const char* kPlain =
    "#version 330 core\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vColor; }\n";
static const char* kTextured =
    "#version 330 core\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(uTexture, vColor.xy) * vColor; }\n";

static GLuint program(const char* fragment) {
    const GLuint p = glCreateProgram(), v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(v, 1, &kVertex, NULL);
    glCompileShader(v);
    glShaderSource(f, 1, &fragment, NULL);
    glCompileShader(f);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    return p;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: bare-window WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    const int width = atoi(argv[1]), height = atoi(argv[2]);
    long frames = atol(argv[3]);
    if (width <= 0 || height <= 0 || frames < 0) {
        fprintf(stderr, "bare-window: the size must be positive and the frames not negative\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Bare window", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "bare-window: no OpenGL 3.3 core window: %s\n", SDL_GetError());
        return 1;
    }
    // The earliest picture a GL program can show: its first clear, before anything is compiled.
    glViewport(0, 0, width, height);
    glClearColor(0.45f, 0.65f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const GLuint plain = program(kPlain), textured = program(kTextured);
    const float triangle[] = {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f};
    const float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLuint vao = 0, vbo = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, NULL);
    static unsigned char pixels[256 * 256 * 4];
    for (size_t i = 0; i < sizeof pixels; ++i) pixels[i] = (unsigned char)(i * 7);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);

    const GLuint programs[] = {plain, textured};
    for (size_t i = 0; i < 2; ++i) {
        glUseProgram(programs[i]);
        glUniformMatrix4fv(glGetUniformLocation(programs[i], "uModel"), 1, GL_FALSE, model);
    }
    int open = 1;
    for (long frame = 0; open && (frames == 0 || frame < frames); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = 0;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(plain);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(textured);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        SDL_Delay(5);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
