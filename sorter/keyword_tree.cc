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

// An in-order walk that keeps its way back up in the tree itself: before it
// descends into a left subtree, it points the empty right link of that
// subtree's greatest node back at the current node, and it clears that link
// again when it follows it. Each link is thus followed at most three times.
std::size_t flatten_tree(keyword_node* root, const char** list,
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
