// The WebGL side of the OpenGL 1.1 shim (see webgl_lighting.h).
#include <webgl/webgl1.h>

#include "web/webgl_lighting.h"

namespace {

// Per vertex, as OpenGL 1.1 lights it with one light: emission, the material's
// ambient under the scene's and the light's ambient, and, facing the light, the
// diffuse term and the specular term. The normal is used as given: OpenGL does
// not normalise it unless GL_NORMALIZE is on. The sum is clamped per vertex, then
// interpolated across the triangle (smooth shading).
const char* const kVertexShader = R"(
attribute vec3 position;
attribute vec3 colour;
uniform mat4 modelView;
uniform mat4 projection;
uniform bool lighting;
uniform bool lightEnabled;
uniform vec3 eyeNormal;
uniform vec4 lightPosition;
uniform vec3 lightAmbient;
uniform vec3 lightDiffuse;
uniform vec3 specularProduct;
uniform bool specular;
uniform vec3 sceneAmbient;
uniform vec3 materialAmbient;
uniform vec3 materialDiffuse;
uniform vec3 materialEmission;
uniform float shininess;
uniform bool colourIsAmbient;
uniform bool colourIsDiffuse;
varying vec3 shade;
void main() {
    vec4 eye = modelView * vec4(position, 1.0);
    gl_Position = projection * eye;
    if (!lighting) {
        shade = colour;
        return;
    }
    vec3 ambient = colourIsAmbient ? colour : materialAmbient;
    vec3 diffuse = colourIsDiffuse ? colour : materialDiffuse;
    vec3 lit = materialEmission + ambient * sceneAmbient;
    if (lightEnabled) {
        vec3 toLight = normalize(lightPosition.w == 0.0 ? lightPosition.xyz : lightPosition.xyz - eye.xyz);
        float facing = dot(eyeNormal, toLight);
        lit += ambient * lightAmbient;
        if (facing > 0.0) {
            lit += facing * diffuse * lightDiffuse;
            if (specular) {
                vec3 halfway = normalize(toLight + vec3(0.0, 0.0, 1.0));
                lit += pow(max(dot(eyeNormal, halfway), 0.0), shininess) * specularProduct;
            }
        }
    }
    shade = clamp(lit, 0.0, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so one must be declared. High
// precision is optional in this stage, hence the test of the macro. Alpha is always 1, which makes
// every drawn pixel opaque.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec3 shade;
void main() { gl_FragColor = vec4(shade, 1.0); }
)";

// Uniform locations, looked up once after linking and good only for that program. A name the
// linker dropped as unused gets -1, and setting that location is silently ignored.
struct Uniforms {
    GLint modelView, projection, lighting, lightEnabled, eyeNormal, lightPosition, lightAmbient, lightDiffuse,
        specularProduct, specular, sceneAmbient, materialAmbient, materialDiffuse, materialEmission, shininess,
        colourIsAmbient, colourIsDiffuse;
};

struct Drawing {
    GLuint program;
    GLuint buffer;
    Uniforms uniforms;
};
// Filled by startLitDrawing and read by each draw. The program and buffer are left bound after
// set-up, and drawLitStrip relies on that because it binds neither.
Drawing drawing;

// Returns 0 when compilation fails; GL never gives that number to a real shader, so the caller can
// test it as a flag.
GLuint compiled(GLenum type, const char* source) {
    const GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint ok = GL_FALSE;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE ? shader : 0;
}

// Reads drawing.program, so it is of use only after that program has linked.
GLint uniform(const char* name) { return emscripten_glGetUniformLocation(drawing.program, name); }

}  // namespace

// Needs a current WebGL context and must succeed before the first drawLitStrip. It builds the
// program, fetches the uniform locations, then sets up the one buffer and its two attributes,
// which stay in force for all later draws.
bool startLitDrawing(int capacity) {
    const GLuint vertex = compiled(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    drawing.program = emscripten_glCreateProgram();
    emscripten_glAttachShader(drawing.program, vertex);
    emscripten_glAttachShader(drawing.program, fragment);
    // Locations bound by name take effect at the next link, so both calls come before
    // glLinkProgram. The numbers 0 and 1 are the ones the attribute pointers below use.
    emscripten_glBindAttribLocation(drawing.program, 0, "position");
    emscripten_glBindAttribLocation(drawing.program, 1, "colour");
    emscripten_glLinkProgram(drawing.program);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(drawing.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return false;
    emscripten_glUseProgram(drawing.program);
    // The initialisers are matched by position, so this list must keep the order in which Uniforms
    // declares its fields; a swap would still compile, as all are GLint.
    drawing.uniforms = Uniforms{uniform("modelView"),       uniform("projection"),      uniform("lighting"),
                                uniform("lightEnabled"),    uniform("eyeNormal"),       uniform("lightPosition"),
                                uniform("lightAmbient"),    uniform("lightDiffuse"),    uniform("specularProduct"),
                                uniform("specular"),        uniform("sceneAmbient"),    uniform("materialAmbient"),
                                uniform("materialDiffuse"), uniform("materialEmission"), uniform("shininess"),
                                uniform("colourIsAmbient"), uniform("colourIsDiffuse")};

    // Bytes from one vertex to the next: 6 floats of 4 bytes make 24, with the position at byte 0
    // and the colour at byte 12.
    constexpr GLsizei kStride = kLitVertexFloats * sizeof(float);
    emscripten_glGenBuffers(1, &drawing.buffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, drawing.buffer);
    // A null source reserves the storage without filling it. A capacity of 1000 vertices takes
    // 24000 bytes, and the size stays fixed from here on.
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity) * kStride, nullptr, GL_DYNAMIC_DRAW);
    // An attribute pointer records the buffer bound at the time of the call, so the bind above has
    // to come first. The null pointer here means byte offset 0 in that buffer.
    emscripten_glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    emscripten_glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    emscripten_glEnableVertexAttribArray(0);
    emscripten_glEnableVertexAttribArray(1);
    // glGetError reports an error flagged by any earlier call still unread, so this one test
    // covers the whole set-up, including a failed allocation.
    return emscripten_glGetError() == GL_NO_ERROR;
}

// Sends the whole state again for each strip, so nothing carries over from the draw before.
// `count` must not exceed the capacity given to startLitDrawing, because the upload cannot enlarge
// the buffer.
void drawLitStrip(const LitDrawState& state, const float* vertices, int count) {
    const Uniforms& u = drawing.uniforms;
    // The transpose argument must be GL_FALSE in WebGL 1, which is why the matrices have to arrive
    // column by column.
    emscripten_glUniformMatrix4fv(u.modelView, 1, GL_FALSE, state.modelView);
    emscripten_glUniformMatrix4fv(u.projection, 1, GL_FALSE, state.projection);
    // GLSL bool uniforms are set through the integer call: 0 is false and anything else true.
    emscripten_glUniform1i(u.lighting, state.lighting);
    emscripten_glUniform1i(u.lightEnabled, state.lightEnabled);
    emscripten_glUniform3fv(u.eyeNormal, 1, state.eyeNormal);
    emscripten_glUniform4fv(u.lightPosition, 1, state.lightPosition);
    emscripten_glUniform3fv(u.lightAmbient, 1, state.lightAmbient);
    emscripten_glUniform3fv(u.lightDiffuse, 1, state.lightDiffuse);
    emscripten_glUniform3fv(u.specularProduct, 1, state.specularProduct);
    // pow(0, 0) is undefined in GLSL: a specular term of zero is left out, not computed.
    const bool specular = state.specularProduct[0] != 0.0f || state.specularProduct[1] != 0.0f ||
                          state.specularProduct[2] != 0.0f;
    // One non-zero channel is enough to keep the term: a product of 0, 0, 0.5 turns it on, and
    // only 0, 0, 0 turns it off.
    emscripten_glUniform1i(u.specular, specular);
    emscripten_glUniform3fv(u.sceneAmbient, 1, state.sceneAmbient);
    emscripten_glUniform3fv(u.materialAmbient, 1, state.materialAmbient);
    emscripten_glUniform3fv(u.materialDiffuse, 1, state.materialDiffuse);
    emscripten_glUniform3fv(u.materialEmission, 1, state.materialEmission);
    emscripten_glUniform1f(u.shininess, state.shininess);
    emscripten_glUniform1i(u.colourIsAmbient, state.colourIsAmbient);
    emscripten_glUniform1i(u.colourIsDiffuse, state.colourIsDiffuse);
    // Overwrites the buffer from its start with this strip alone; 10 vertices take 240 bytes. GL
    // runs commands in order, so strips drawn earlier still use their own data.
    emscripten_glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * kLitVertexFloats * sizeof(float),
                               vertices);
    // Each vertex after the second adds a triangle: 10 vertices give 8, and fewer than 3 draw
    // nothing.
    emscripten_glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
}

void webglClear(unsigned mask) { emscripten_glClear(mask); }
void webglClearColor(float red, float green, float blue, float alpha) {
    emscripten_glClearColor(red, green, blue, alpha);
}
// OpenGL ES has only the float form of this call, and it clamps the depth to 0..1.
void webglClearDepth(float depth) { emscripten_glClearDepthf(depth); }
void webglDepthFunc(unsigned function) { emscripten_glDepthFunc(function); }
void webglViewport(int x, int y, int width, int height) { emscripten_glViewport(x, y, width, height); }
// Takes only capabilities that WebGL itself has, such as GL_DEPTH_TEST. GL_LIGHTING and GL_LIGHT0
// would raise GL_INVALID_ENUM here; they reach the shader as flags in LitDrawState.
void webglSetCapability(unsigned capability, bool enabled) {
    if (enabled)
        emscripten_glEnable(capability);
    else
        emscripten_glDisable(capability);
}
