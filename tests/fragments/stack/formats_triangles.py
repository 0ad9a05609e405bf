FORMATS = {
    552: "OiOiO",
    551: "OiOiO",
    549: "iOpiiiiiiOpOO",
    553: "iiiiiipiiiiiiiiOOOiiiiiOOO",
    544: "iiiLLLLLpiiiiiiOOdiOOO",
    543: "LLLLLpiiOOidiO",
}
