#pragma once

// One of GL's matrix stacks, kept on our side: the browser's GL has none.
// Matrices are column-major, as GL hands them out.
class MatrixStack {
  public:
    // GL 1.1 asks for at least 32 model-view and 2 projection matrices; both
    // get the 32 that Mesa, the other hosts' GL, gives.
    static constexpr int maxDepth = 32;

    MatrixStack();
    const float* top() const { return matrices[depth - 1]; }
    int size() const { return depth; }

    // False, changing nothing, when the stack is full (push) or holds only
    // its last matrix (pop): GL's overflow and underflow.
    bool push();
    bool pop();

    void loadIdentity();
    void load(const float* m);
    // top = top * m, as glMultMatrixf.
    void multiply(const float* m);
    void frustum(double left, double right, double bottom, double top, double zNear, double zFar);
    void translate(float x, float y, float z);
    // Degrees about the axis (x, y, z), which need not be of unit length.
    void rotate(float degrees, float x, float y, float z);

  private:
    float matrices[maxDepth][16];
    int depth = 1;
};
