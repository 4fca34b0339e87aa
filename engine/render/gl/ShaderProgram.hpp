#pragma once
// One compiled and linked GLSL program, owned; uniforms looked up once by name.
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class ShaderProgram {
 public:
  // Null with the compiler's or linker's message when the sources do not build.
  static std::unique_ptr<ShaderProgram> Build(const std::string& label, const char* vertexSource,
                                              const char* fragmentSource, std::string& error);
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  static void Set(GLint location, float value) { glUniform1f(location, value); }
  static void Set(GLint location, const Vec2& value) { glUniform2f(location, value.x, value.y); }
  static void Set(GLint location, const Vec3& value) { glUniform3f(location, value.x, value.y, value.z); }
  static void Set(GLint location, const Vec4& value) { glUniform4f(location, value.x, value.y, value.z, value.w); }
  static void Set(GLint location, const Mat4& value) { glUniformMatrix4fv(location, 1, GL_FALSE, &value[0][0]); }

 private:
  explicit ShaderProgram(GLuint program) : program_(program) {}

  GLuint program_ = 0;
};

}  // namespace engine
