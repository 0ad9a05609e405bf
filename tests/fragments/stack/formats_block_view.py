FORMATS = {
    560: "OO", 548: "OO", 266: "OO",
    557: "OiiO", 545: "OiOi",
    558: "OiiiO", 546: "OiOii",
    559: "OiiiO", 547: "OiiOi",
    556: "iiiO", 554: "ipiiO",
}
