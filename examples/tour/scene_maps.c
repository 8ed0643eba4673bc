/* Scene: word counts kept in the ordered hash map, the same words in a trie, a hash set of
 * numbers, and a B-tree, an interval tree and a general tree in a few lines each. */
#include <string.h>

#include <vardelo/vardelo.h>

#include "tour.h"

/* Compares the characters, not the addresses, so the two copies of "cat" at different places in
   the text count as one key. */
static int32_t compare_words(void *x, void *y, void *context) {
    (void)context;
    return (int32_t)strcmp((const char *)x, (const char *)y);
}

static void print_count(void *key, void *value, void *context) {
    (void)context;
    printf(" %s:%ld", (const char *)key, (long)TOUR_VALUE(value));
}

static void print_word(void *key, void *context) {
    (void)context;
    printf(" %s", (const char *)key);
}

static int32_t dot_word(void *key, char *buffer, int32_t size, void *context) {
    (void)context;
    /* snprintf cuts the text to fit size and returns the length the full text needs, so the result
       can be larger than what was stored. */
    return (int32_t)snprintf(buffer, (size_t)size, "%s", (const char *)key);
}

/* The map's red-black tree holds its entries as pairs (word, count). */
static int32_t dot_entry(void *entry, char *buffer, int32_t size, void *context) {
    /* Tree entries are pairs, not bare words, so the key and the count are taken from the pair's
       two fields. */
    pair_t pair = (pair_t)entry;
    (void)context;
    return (int32_t)snprintf(buffer, (size_t)size, "%s: %ld", (const char *)pair->key,
                             (long)TOUR_VALUE(pair->value));
}

/* The context must point to the same bucket count the set was created with. For keys that are not
   negative the result lies between 0 and that count minus 1. */
static int32_t mod_hash(void *key, void *context) {
    return (int32_t)(TOUR_VALUE(key) % *(int32_t *)context);
}

void scene_maps(void) {
    /* A writable array and not a pointer to a literal, because strtok overwrites the separators
       with terminators. The words are pointers into it, so none of them is freed. */
    static char text[] = "the cat and the dog and the bird saw the cat";
    const char *words[16];
    int n = 0, i;
    char *word;
    hash_map_t counts;
    trie_tree_t trie;
    hash_set_t set;
    int32_t buckets = 4;
    b_tree_t btree;
    interval_tree_t segments;
    tree_t root, child;

    printf("\n-- hash map and trie --\n");
    /* The second test keeps n within the 16 slots of words; this text has 11 words, 6 of them
       distinct. */
    for (word = strtok(text, " "); word != NULL && n < 16; word = strtok(NULL, " "))
        words[n++] = word;
    counts = hash_map_new();
    trie = trie_new(NULL);
    for (i = 0; i < n; ++i) {
        /* A put answers the value it replaced: a word seen before is put again, counted up. */
        void *old = hash_map_put(counts, (void *)words[i], TOUR_KEY(1), compare_words, NULL);
        if (old != NULL)
            hash_map_put(counts, (void *)words[i], TOUR_KEY(TOUR_VALUE(old) + 1), compare_words,
                         NULL);
        trie_insert(trie, words[i], (void *)words[i]);
    }
    printf("%d words, %d distinct; counts in key order:", n, (int)hash_map_get_size(counts));
    hash_map_iterate(counts, print_count, NULL);
    printf("\ntrie in pre-order:");
    trie_preorder(trie, print_word, NULL);
    printf("\ntrie level by level:");
    trie_level_order(trie, print_word, NULL);
    /* No word "ca" was inserted, only "cat" passes through it, so the search for it finds no
       value. */
    printf("\n\"ca\" is %s, \"cat\" is %s\n", trie_search(trie, "ca") ? "a word" : "only a prefix",
           trie_search(trie, "cat") ? "a word" : "absent");
    /* Searches by count, hence the integer comparison instead of compare_words. Bird, dog and saw
       all have a count of 1, and a single call removes one of them. */
    hash_map_remove_value(counts, TOUR_KEY(1), tour_compare_ints, NULL);
    printf("after removing the first word seen once:");
    hash_map_iterate(counts, print_count, NULL);
    printf("\n");
    {
        FILE *dot = tour_dot_open("trie");
        if (dot != NULL) trie_write_dot(trie, dot, dot_word, NULL);
        tour_dot_close(dot, "trie");
        dot = tour_dot_open("hash_map");
        /* Draws the tree that the map itself uses, so this must come before the map is deleted. */
        if (dot != NULL)
            red_black_tree_write_dot(hash_map_get_internal_representation(counts), dot, dot_entry,
                                     NULL);
        tour_dot_close(dot, "hash_map");
    }
    trie_delete(trie);
    hash_map_delete(counts);

    printf("\n-- hash set --\n");
    set = hash_set_new(buckets);
    /* Puts the keys 0, 3, 6 up to 27 in the set. Modulo 4, only 9 and 21 leave 1, so those two are
       what bucket 1 holds. */
    for (i = 0; i < 10; ++i)
        hash_set_put(set, TOUR_KEY(i * 3), mod_hash, &buckets, tour_compare_ints, NULL);
    printf("%d keys in %d buckets; bucket 1 holds:", (int)hash_set_get_size(set), (int)buckets);
    linked_list_iterate((linked_list_t)hash_set_get_collision_list(set, 1), tour_print_key, NULL,
                        1);
    printf("\n");
    hash_set_delete(set);

    printf("\n-- B-tree, interval tree, general tree --\n");
    btree = b_tree_new(2);
    for (i = 1; i <= 10; ++i) b_tree_insert(btree, TOUR_KEY(i), tour_compare_ints, NULL, 0);
    printf("B-tree of degree 2 holding 1..10: height %d, root key %ld\n",
           (int)b_tree_get_height(btree),
           (long)TOUR_VALUE(b_tree_node_get_key(b_tree_get_root(btree), 0)));
    {
        FILE *dot = tour_dot_open("b_tree");
        if (dot != NULL) b_tree_write_dot(btree, dot, tour_dot_integer, NULL);
        tour_dot_close(dot, "b_tree");
    }
    b_tree_delete(btree);
    segments = interval_tree_new(0, 7);
    interval_tree_insert(segments, 2, 5, TOUR_KEY(9));
    printf("interval tree over 0..7, 9 assigned to [2, 5]; the query of [6, 6] reports:");
    interval_tree_search(segments, 6, 6, tour_print_key, NULL);
    printf("\n");
    interval_tree_delete(segments);
    root = tree_new(TOUR_KEY(1), 1);
    child = tree_new(TOUR_KEY(2), 0);
    /* 2 and 3 become children of 1, and 4 hangs below 2, so the breadth-first walk meets 3 before
       4. */
    tree_add_child(root, child);
    tree_add_child(root, tree_new(TOUR_KEY(3), 1));
    tree_add_child(child, tree_new(TOUR_KEY(4), 1));
    printf("general tree: depth first");
    tree_dfs_iterate(root, tour_print_key, NULL);
    printf(", breadth first");
    tree_bfs_iterate(root, tour_print_key, NULL);
    printf("; %d nodes, height %d\n", (int)tree_get_size(root), (int)tree_get_height(root));
    {
        FILE *dot = tour_dot_open("general_tree");
        if (dot != NULL) tree_write_dot(root, dot, tour_dot_integer, NULL);
        tour_dot_close(dot, "general_tree");
    }
    /* Only the root is deleted here, as the other three nodes were attached beneath it. */
    tree_delete(root);
}
