/*
 * Compiles a vertex and a fragment source and links them into a program owned by the returned
 * object, or returns null with the driver's log in error. Failure paths delete the GL objects made
 * so far. The destructor deletes the program, so the context must still be current then.
 */
#include "engine/render/gl/ShaderProgram.hpp"

#include <vector>

#include "engine/render/gl/RenderShaders.hpp"

namespace engine {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still ends as a valid string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const char* source, const std::string& label, std::string& error) {
  GLuint shader = glCreateShader(stage);
  // GL joins both strings, so the two stages share the same first line.
  const char* parts[] = {shaders::kVersionLine, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = label + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + InfoLog(shader, false);
  glDeleteShader(shader);
  // GL never uses 0 as a shader name, so callers can test for it.
  return 0;
}
}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& label, const char* vertexSource,
                                                    const char* fragmentSource, std::string& error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, label, error);
  if (!vertex) return nullptr;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, label, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked here; GL frees it together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before the program is deleted.
    error = label + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

}  // namespace engine
