#include "keyword_tree.h"

#include <cstdlib>
#include <cstring>

keyword_node* new_node(const char* text) {
  auto* node = static_cast<keyword_node*>(std::malloc(sizeof(keyword_node)));
  if (node) *node = keyword_node{nullptr, nullptr, text};
  return node;
}

keyword_node* insert_node(keyword_node* root, keyword_node* node) {
  if (!node) return root;
  if (!root) return node;
  keyword_node* parent = root;
  for (;;) {
    keyword_node*& child = std::strcmp(node->text, parent->text) > 0
                               ? parent->right
                               : parent->left;
    if (!child) {
      child = node;
      return root;
    }
    parent = child;
  }
}

namespace {

// An in-order walk that keeps its way back up in the tree itself: before it
// descends into a left subtree, it points the empty right link of that
// subtree's greatest node back at the current node, and it clears that link
// again when it follows it. Each link is thus followed at most three times.
std::size_t flatten_threaded(keyword_node* root, const char** list,
                             std::size_t index) {
  keyword_node* current = root;
  while (current) {
    if (!current->left) {
      list[index++] = current->text;
      current = current->right;
      continue;
    }
    keyword_node* predecessor = current->left;
    while (predecessor->right && predecessor->right != current) {
      predecessor = predecessor->right;
    }
    if (!predecessor->right) {
      predecessor->right = current;
      current = current->left;
    } else {
      predecessor->right = nullptr;
      list[index++] = current->text;
      current = current->right;
    }
  }
  return index;
}

}  // namespace

// The walk keeps the nodes whose left subtrees it is in on a stack of
// WALK_STACK_NODES entries; a node without a left subtree is listed at once.
// A subtree it reaches with the stack full comes before every node on it,
// so it is listed whole by the threaded walk, and the walk goes on from the
// stack.
std::size_t flatten_tree(keyword_node* root, const char** list,
                         std::size_t index) {
  keyword_node* stack[WALK_STACK_NODES];
  std::size_t depth = 0;
  keyword_node* current = root;
  for (;;) {
    while (current) {
      if (!current->left) {
        list[index++] = current->text;
        current = current->right;
        continue;
      }
      if (depth == WALK_STACK_NODES) {
        index = flatten_threaded(current, list, index);
        break;
      }
      stack[depth++] = current;
      current = current->left;
    }
    if (depth == 0) return index;
    keyword_node* const node = stack[--depth];
    list[index++] = node->text;
    current = node->right;
  }
}

// Rotating each left child up until the root has none leaves a node that can
// be released at once, its right subtree becoming the rest of the tree.
void free_tree(keyword_node* root) {
  while (root) {
    if (keyword_node* left = root->left) {
      root->left = left->right;
      left->right = root;
      root = left;
    } else {
      keyword_node* right = root->right;
      std::free(root);
      root = right;
    }
  }
}
