// The expression tree of one program as the compiler builds it, with the
// constant folding done as each atom is read. The tree lives in flat
// scratch regions of the caller; node numbers stand for pointers:
//
//   kind[node]        int32, the node's opcode (1, 2, 3, 4, 5, 6, 8; -9999 unset)
//   value[node]       double: parameter index (untruncated), constant, child
//                     count of a sum, the source operand of add and multiply
//   child_ptr[node]   int32: its children are child[child_ptr[node]] up to
//                     child[child_ptr[node + 1] - 1]; child_ptr[0] = 0
//   stack[h]          int32, the node stack, `height` entries
//
// A program of L atoms makes at most 2L nodes and 2L child entries, and its
// node stack never holds more than L entries.
#pragma once

#include <cstdint>
#include <utility>

#include "../frame/fragments.hpp"
#include "atoms.hpp"

namespace fragments {

class program_tree {
public:
    program_tree(i32 kind, f64 value, i32 child_ptr, i32 child, i32 stack, int32_t* gather)
        : kind_(kind), value_(value), child_ptr_(child_ptr), child_(child), stack_(stack), gather_(gather) {}

    int64_t size() const { return size_; }
    int64_t height() const { return height_; }

    // Empties the tree for a program of `length` atoms.
    void start(int64_t length) {
        size_ = 0;
        height_ = 0;
        child_ptr_[0] = 0;
        fill_slots(kind_, length, -9999);
    }

    // Applies one atom; false when the atom is refused (stack underflow,
    // an unknown opcode, a bad sum count), the node stack left as it was.
    bool read(int32_t op, double operand) {
        switch (op) {
            case opcode::noop: return true;
            case opcode::parameter:
            case opcode::constant: push(leaf(op, operand)); return true;
            case opcode::add:
            case opcode::multiply:
                if (height_ < 2) return false;
                op == opcode::add ? add(operand) : multiply(operand);
                return true;
            case opcode::negate:
            case opcode::reciprocal:
                if (height_ < 1) return false;
                unary(op);
                return true;
            case opcode::sum: return sum(operand_int32(operand));
            default: return false;  // 7, 9 and above (10 included), negative
        }
    }

    // Pops the one node a well-formed program leaves.
    int64_t take_root() { return stack_[--height_]; }
    bool is_constant(int64_t node) const { return kind_[node] == opcode::constant; }
    double value(int64_t node) const { return value_[node]; }

    // Writes the tree under `root` in postfix order from atom w of `out`,
    // children before their node, in child-list order. Returns the atom
    // cursor after it. No recursion: the nodes are visited in reversed
    // postfix order (each node before its children, the last child first)
    // with the node stack (free once the root is taken), written one after
    // another, and the range is then reversed in place.
    int64_t write_postfix(int64_t root, const atoms& out, int64_t w) {
        int64_t end = w, h = 0;
        stack_[h++] = static_cast<int32_t>(root);
        while (h > 0) {
            const int64_t node = stack_[--h];
            out.put(end++, kind_[node], value_[node]);
            for (int64_t c = child_ptr_[node], last = child_ptr_[node + 1]; c < last; ++c) stack_[h++] = child_[c];
        }
        for (int64_t lo = w, hi = end - 1; lo < hi; ++lo, --hi) {
            std::swap(out.code[lo], out.code[hi]);
            std::swap(out.cconst[lo], out.cconst[hi]);
        }
        return end;
    }

private:
    bool is_zero(int64_t node) const { return is_constant(node) && value_[node] == 0.0; }
    bool is_one(int64_t node) const { return is_constant(node) && value_[node] == 1.0; }

    void push(int64_t node) { stack_[height_++] = static_cast<int32_t>(node); }
    int64_t pop() { return stack_[--height_]; }

    // A new node whose children are written by the caller into the child
    // list from child_ptr[node] on, `children` of them.
    int64_t node(int32_t k, double v, int64_t children) {
        kind_[size_] = k;
        value_[size_] = v;
        child_ptr_[size_ + 1] = wrap_to_int32(child_ptr_[size_] + children);
        return size_++;
    }
    int64_t leaf(int32_t k, double v) { return node(k, v, 0); }
    int64_t first_child(int64_t n) const { return child_ptr_[n]; }

    int64_t binary(int32_t k, double v, int64_t a, int64_t b) {
        const int64_t n = node(k, v, 2);
        child_[first_child(n)] = static_cast<int32_t>(a);
        child_[first_child(n) + 1] = static_cast<int32_t>(b);
        return n;
    }

    // An identity fold keeps an operand but still uses up one node number:
    // a node without children that nothing reaches.
    void skip_number() {
        child_ptr_[size_ + 1] = child_ptr_[size_];
        ++size_;
    }

    void keep(int64_t operand) {
        push(operand);
        skip_number();
    }

    // A is the second node from the top, B the top.
    void add(double operand) {
        const int64_t b = pop(), a = pop();
        if (is_constant(a) && is_constant(b)) push(leaf(opcode::constant, value_[a] + value_[b]));
        else if (is_zero(a)) keep(b);
        else if (is_zero(b)) keep(a);
        else push(binary(opcode::add, operand, a, b));
    }

    void multiply(double operand) {
        const int64_t b = pop(), a = pop();
        if (is_constant(a) && is_constant(b)) push(leaf(opcode::constant, value_[a] * value_[b]));
        else if (is_zero(a) || is_zero(b)) push(leaf(opcode::constant, 0.0));
        else if (is_one(b)) keep(a);
        else if (is_one(a)) keep(b);
        else push(binary(opcode::multiply, operand, a, b));
    }

    // Negate and reciprocal atoms carry no operand; their nodes get 0.0.
    void unary(int32_t op) {
        const int64_t a = pop();
        if (is_constant(a)) {
            push(leaf(opcode::constant, op == opcode::negate ? -value_[a] : 1.0 / value_[a]));
            return;
        }
        const int64_t n = node(op, 0.0, 1);
        child_[first_child(n)] = static_cast<int32_t>(a);
        push(n);
    }

    // The sum of the top n values. Its operands, top first, are gathered with
    // the constants in front (by exchange from both ends, which fixes the
    // child order); the constants fold into one.
    bool sum(int32_t n) {
        if (n < 0 || n > height_) return false;
        if (n == 0) push(leaf(opcode::constant, 0.0));
        if (n <= 1) return true;

        int32_t* e = gather_;
        for (int64_t j = 0; j < n; ++j) e[j] = static_cast<int32_t>(pop());
        int64_t f = 0, b = n - 1;
        for (;;) {
            while (f < b && is_constant(e[f])) ++f;
            if (f >= b) break;
            while (b > f && !is_constant(e[b])) --b;
            if (b <= f) break;
            std::swap(e[f], e[b]);
            ++f;
            --b;
        }
        int64_t k = 0;
        double total = 0.0;
        while (k < n && is_constant(e[k])) total += value_[e[k++]];

        if (k == n) {
            push(leaf(opcode::constant, total));
            return true;
        }
        // With one constant or none, the sum keeps all n operands.
        const int64_t folded = k <= 1 ? 0 : k;
        const int64_t children = n - folded + (folded ? 1 : 0);
        const int64_t constant = folded ? leaf(opcode::constant, total) : -1;
        const int64_t s = node(opcode::sum, static_cast<double>(children), children);
        int64_t c = first_child(s);
        if (folded) child_[c++] = static_cast<int32_t>(constant);
        for (int64_t j = folded; j < n; ++j) child_[c++] = e[j];
        push(s);
        return true;
    }

    i32 kind_;
    f64 value_;
    i32 child_ptr_;
    i32 child_;
    i32 stack_;
    int32_t* gather_;  // room for the operands of the longest sum
    int64_t size_ = 0;
    int64_t height_ = 0;
};

}  // namespace fragments
