/* A test double of the Windows Media Player control for Rindle's tests, registered
 * under the player's class id in the test prefix. It serves a play list chosen by the
 * environment variable TEST_PLAYER_MODE and appends what it sees to the file named by
 * TEST_PLAYER_LOG: the services its client site hands out, the play list asked for,
 * the closing of the control and the final release of the player object.
 * Only the methods Rindle calls are filled in; the other slots stay empty. */
#define COBJMACROS
#include <windows.h>
#include <initguid.h>
#include <ole2.h>
#include <servprov.h>
#include <wmp.h>

#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* ---- log ---- */

static void Log(const char* text) {
    /* Each call reopens the file named by TEST_PLAYER_LOG for appending and closes it again, so
       every line written stays in the file even if Rindle is stopped later; with the variable
       unset or too long nothing is written, and OPEN_ALWAYS creates the file at the first line. */
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("TEST_PLAYER_LOG", path, sizeof path);
    if (n == 0 || n >= sizeof path) return;
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(file, text, (DWORD)strlen(text), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
}

/* Copies a BSTR as ANSI text into out; a null BSTR prints as "null". A failed conversion, such as
   text too long for size, leaves out empty, and the last byte is set to zero in every case. */
static void Narrow(BSTR text, char* out, int size) {
    if (!text) {
        lstrcpynA(out, "null", size);
        return;
    }
    if (!WideCharToMultiByte(CP_ACP, 0, text, -1, out, size, NULL, NULL)) out[0] = '\0';
    out[size - 1] = '\0';
}

/* ---- play lists ---- */

typedef struct Attribute {
    const wchar_t* name;  /* NULL: getAttributeName fails */
    const wchar_t* value; /* NULL: getItemInfo fails */
} Attribute;

/* One play list entry: count says how many of the four attributes are in use, and a nonzero fails
   makes get_Item refuse the whole entry. */
typedef struct Item {
    int fails; /* get_Item fails */
    int count;
    Attribute attributes[4];
} Item;

/* 600 characters plus the terminator; Factory_CreateInstance fills it in "mixed" mode for the
   third mixed item, whose location the tests expect to be skipped. */
static wchar_t g_longUrl[601];

/* The location name comes in three cases, placed first, alone and after a near match plus another
   attribute; as getItemInfo compares names exactly, each location is reached only under the name
   getAttributeName gives for it. */
static const Item kThree[] = {
    {0, 2, {{L"Title", L"One"}, {L"SourceURL", L"C:\\Music\\Rock & Roll\\one.wma"}}},
    {0, 1, {{L"sourceurl", L"C:\\Music\\two.wma"}}},
    {0, 3, {{L"SourceURLx", L"C:\\wrong.wma"}, {L"Author", L"x"}, {L"SOURCEURL", L"http://example.invalid/3.wma?a=1&b=2"}}},
};
/* One way of failing per item: a nameless first attribute, a refused get_Item, the long g_longUrl
   location, no location at all, and a Title without value ahead of a good location. */
static Item g_mixed[] = {
    {0, 2, {{NULL, L"x"}, {L"SourceURL", L"C:\\Music\\kept1.wma"}}},
    {1, 1, {{L"SourceURL", L"C:\\Music\\lost.wma"}}},
    {0, 1, {{L"SourceURL", g_longUrl}}},
    {0, 1, {{L"Title", L"no location"}}},
    {0, 2, {{L"Title", NULL}, {L"SourceURL", L"C:\\Music\\kept2.wma"}}},
};

/* The list every Playlist object serves, chosen by mode in Factory_CreateInstance each time a
   player is made; null with a count of zero in "empty" mode. */
static const Item* g_items;
static int g_itemCount;

/* True only when TEST_PLAYER_MODE is set, fits in 32 bytes and equals mode exactly; any other
   value leaves the three-item default. */
static int Mode(const char* mode) {
    char value[32];
    DWORD n = GetEnvironmentVariableA("TEST_PLAYER_MODE", value, sizeof value);
    return n > 0 && n < sizeof value && strcmp(value, mode) == 0;
}

/* ---- shared IDispatch stubs ---- */

#define DISPATCH_STUBS(Type)                                                                         \
    static HRESULT STDMETHODCALLTYPE Stub##Type##_GetTypeInfoCount(Type* This, UINT* n) {                 \
        (void)This;                                                                                  \
        if (n) *n = 0;                                                                               \
        return S_OK;                                                                                 \
    }                                                                                                \
    static HRESULT STDMETHODCALLTYPE Stub##Type##_GetTypeInfo(Type* This, UINT i, LCID l, ITypeInfo** t) { \
        (void)This, (void)i, (void)l;                                                                \
        if (t) *t = NULL;                                                                            \
        return E_NOTIMPL;                                                                            \
    }                                                                                                \
    static HRESULT STDMETHODCALLTYPE Stub##Type##_GetIDsOfNames(Type* This, REFIID r, LPOLESTR* n, UINT c, \
                                                          LCID l, DISPID* d) {                       \
        (void)This, (void)r, (void)n, (void)c, (void)l, (void)d;                                     \
        return E_NOTIMPL;                                                                            \
    }                                                                                                \
    static HRESULT STDMETHODCALLTYPE Stub##Type##_Invoke(Type* This, DISPID d, REFIID r, LCID l, WORD f,   \
                                                   DISPPARAMS* p, VARIANT* v, EXCEPINFO* e, UINT* a) { \
        (void)This, (void)d, (void)r, (void)l, (void)f, (void)p, (void)v, (void)e, (void)a;          \
        return E_NOTIMPL;                                                                            \
    }

/* ---- media item ---- */

typedef struct Media {
    /* iface comes first, so a Media pointer and its IWMPMedia pointer share one address, which the
       casts in its methods rely on. */
    IWMPMedia iface;
    LONG refs;
    /* Points into g_items; the media object never frees it. */
    const Item* item;
} Media;

/* Hands out the same pointer for IUnknown, IDispatch and IWMPMedia with one reference added; any
   other id is refused with the out pointer cleared. */
static HRESULT STDMETHODCALLTYPE Media_QueryInterface(IWMPMedia* This, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = NULL;
    if (!IsEqualIID(iid, &IID_IUnknown) && !IsEqualIID(iid, &IID_IDispatch) && !IsEqualIID(iid, &IID_IWMPMedia))
        return E_NOINTERFACE;
    *out = This;
    IWMPMedia_AddRef(This);
    return S_OK;
}
static ULONG STDMETHODCALLTYPE Media_AddRef(IWMPMedia* This) { return InterlockedIncrement(&((Media*)This)->refs); }
/* Frees the object when the count reaches zero and returns what is left. */
static ULONG STDMETHODCALLTYPE Media_Release(IWMPMedia* This) {
    LONG left = InterlockedDecrement(&((Media*)This)->refs);
    if (left == 0) HeapFree(GetProcessHeap(), 0, This);
    return left;
}
/* GetTypeInfoCount reports zero type infos and GetTypeInfo, GetIDsOfNames and Invoke give
   E_NOTIMPL, so these objects work only through direct vtable calls. */
DISPATCH_STUBS(IWMPMedia)
static HRESULT STDMETHODCALLTYPE Media_get_attributeCount(IWMPMedia* This, LONG* count) {
    if (!count) return E_POINTER;
    *count = ((Media*)This)->item->count;
    return S_OK;
}
/* Fails with E_INVALIDARG outside 0 to count - 1 or for a nameless attribute, as with the first
   "mixed" item. */
static HRESULT STDMETHODCALLTYPE Media_getAttributeName(IWMPMedia* This, LONG index, BSTR* name) {
    const Item* item = ((Media*)This)->item;
    if (!name) return E_POINTER;
    *name = NULL;
    if (index < 0 || index >= item->count || !item->attributes[index].name) return E_INVALIDARG;
    *name = SysAllocString(item->attributes[index].name);
    return S_OK;
}
/* Returns the value of the first attribute whose name matches exactly, case included: asking
   kThree's second item for "SourceURL" fails, as it is stored as "sourceurl". A match without
   value gives E_FAIL; no match or a null name gives E_INVALIDARG. */
static HRESULT STDMETHODCALLTYPE Media_getItemInfo(IWMPMedia* This, BSTR name, BSTR* value) {
    const Item* item = ((Media*)This)->item;
    if (!value) return E_POINTER;
    *value = NULL;
    for (int i = 0; i < item->count; ++i) {
        const Attribute* a = &item->attributes[i];
        if (a->name && name && wcscmp(a->name, name) == 0) {
            if (!a->value) return E_FAIL;
            *value = SysAllocString(a->value);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

static IWMPMediaVtbl g_mediaVtbl = {
    .QueryInterface = Media_QueryInterface,
    .AddRef = Media_AddRef,
    .Release = Media_Release,
    .GetTypeInfoCount = StubIWMPMedia_GetTypeInfoCount,
    .GetTypeInfo = StubIWMPMedia_GetTypeInfo,
    .GetIDsOfNames = StubIWMPMedia_GetIDsOfNames,
    .Invoke = StubIWMPMedia_Invoke,
    .get_attributeCount = Media_get_attributeCount,
    .getAttributeName = Media_getAttributeName,
    .getItemInfo = Media_getItemInfo,
};

/* ---- play list ---- */

typedef struct Playlist {
    IWMPPlaylist iface;
    LONG refs;
} Playlist;

static HRESULT STDMETHODCALLTYPE Playlist_QueryInterface(IWMPPlaylist* This, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = NULL;
    if (!IsEqualIID(iid, &IID_IUnknown) && !IsEqualIID(iid, &IID_IDispatch) && !IsEqualIID(iid, &IID_IWMPPlaylist))
        return E_NOINTERFACE;
    *out = This;
    IWMPPlaylist_AddRef(This);
    return S_OK;
}
static ULONG STDMETHODCALLTYPE Playlist_AddRef(IWMPPlaylist* This) {
    return InterlockedIncrement(&((Playlist*)This)->refs);
}
static ULONG STDMETHODCALLTYPE Playlist_Release(IWMPPlaylist* This) {
    LONG left = InterlockedDecrement(&((Playlist*)This)->refs);
    if (left == 0) HeapFree(GetProcessHeap(), 0, This);
    return left;
}
DISPATCH_STUBS(IWMPPlaylist)
static HRESULT STDMETHODCALLTYPE Playlist_get_count(IWMPPlaylist* This, LONG* count) {
    (void)This;
    /* Reports the size of the list chosen when the player was made; zero in "empty" mode. */
    if (!count) return E_POINTER;
    *count = g_itemCount;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE Playlist_get_Item(IWMPPlaylist* This, LONG index, IWMPMedia** out) {
    (void)This;
    if (!out) return E_POINTER;
    *out = NULL;
    /* Out-of-range indices and items marked fails give E_INVALIDARG, which is how the second
       "mixed" item is lost; otherwise each call makes a new media object whose one reference
       belongs to the caller. */
    if (index < 0 || index >= g_itemCount || g_items[index].fails) return E_INVALIDARG;
    Media* media = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *media);
    if (!media) return E_OUTOFMEMORY;
    media->iface.lpVtbl = &g_mediaVtbl;
    media->refs = 1;
    media->item = &g_items[index];
    *out = &media->iface;
    return S_OK;
}

static IWMPPlaylistVtbl g_playlistVtbl = {
    .QueryInterface = Playlist_QueryInterface,
    .AddRef = Playlist_AddRef,
    .Release = Playlist_Release,
    .GetTypeInfoCount = StubIWMPPlaylist_GetTypeInfoCount,
    .GetTypeInfo = StubIWMPPlaylist_GetTypeInfo,
    .GetIDsOfNames = StubIWMPPlaylist_GetIDsOfNames,
    .Invoke = StubIWMPPlaylist_Invoke,
    .get_count = Playlist_get_count,
    .get_Item = Playlist_get_Item,
};

/* ---- the player control: IOleObject and IWMPPlayer4 ---- */

typedef struct Player {
    /* One heap block holds both interfaces and the reference count they share; FromOle and
       FromPlayer step back from an interface pointer to the block by that member's offset. */
    IOleObject ole;
    IWMPPlayer4 player;
    LONG refs;
} Player;

static Player* FromOle(IOleObject* p) { return (Player*)((char*)p - offsetof(Player, ole)); }
static Player* FromPlayer(IWMPPlayer4* p) { return (Player*)((char*)p - offsetof(Player, player)); }

/* IUnknown always resolves to the IOleObject part, keeping one identity whichever interface asks;
   IWMPCore and IDispatch resolve to the IWMPPlayer4 part. Each success adds to the shared count. */
static HRESULT PlayerQuery(Player* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = NULL;
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IOleObject)) {
        *out = &self->ole;
    } else if (IsEqualIID(iid, &IID_IWMPPlayer4) || IsEqualIID(iid, &IID_IWMPCore) || IsEqualIID(iid, &IID_IDispatch)) {
        *out = &self->player;
    } else {
        return E_NOINTERFACE;
    }
    InterlockedIncrement(&self->refs);
    return S_OK;
}
/* "released" is logged only when the last reference goes, ending the sequence the tests expect
   after "close" and "site none". */
static ULONG PlayerRelease(Player* self) {
    LONG left = InterlockedDecrement(&self->refs);
    if (left == 0) {
        Log("released");
        HeapFree(GetProcessHeap(), 0, self);
    }
    return left;
}

static HRESULT STDMETHODCALLTYPE Ole_QueryInterface(IOleObject* This, REFIID iid, void** out) {
    return PlayerQuery(FromOle(This), iid, out);
}
static ULONG STDMETHODCALLTYPE Ole_AddRef(IOleObject* This) { return InterlockedIncrement(&FromOle(This)->refs); }
static ULONG STDMETHODCALLTYPE Ole_Release(IOleObject* This) { return PlayerRelease(FromOle(This)); }

/* Records what the client site's service provider hands out for the remote services. */
static HRESULT STDMETHODCALLTYPE Ole_SetClientSite(IOleObject* This, IOleClientSite* site) {
    (void)This;
    /* A null site is how the host detaches the control. */
    if (!site) {
        Log("site none");
        return S_OK;
    }
    IServiceProvider* provider = NULL;
    IWMPRemoteMediaServices* remote = NULL;
    /* Each step that fails logs its own line and still returns S_OK, so the log shows how far the
       site's services went. */
    if (FAILED(IOleClientSite_QueryInterface(site, &IID_IServiceProvider, (void**)&provider)) || !provider) {
        Log("site without service provider");
        return S_OK;
    }
    HRESULT hr = IServiceProvider_QueryService(provider, &IID_IWMPRemoteMediaServices, &IID_IWMPRemoteMediaServices,
                                               (void**)&remote);
    IServiceProvider_Release(provider);
    if (FAILED(hr) || !remote) {
        Log("site without remote services");
        return S_OK;
    }
    /* scriptName and script start as non-null markers: left untouched by GetScriptableObject they
       log as "set", so "null" shows the host wrote NULL into them. */
    BSTR type = NULL, name = NULL, scriptName = (BSTR)1, ui = NULL;
    IDispatch* script = (IDispatch*)1;
    HRESULT typeHr = IWMPRemoteMediaServices_GetServiceType(remote, &type);
    HRESULT nameHr = IWMPRemoteMediaServices_GetApplicationName(remote, &name);
    HRESULT scriptHr = IWMPRemoteMediaServices_GetScriptableObject(remote, &scriptName, &script);
    HRESULT uiHr = IWMPRemoteMediaServices_GetCustomUIMode(remote, &ui);
    IWMPRemoteMediaServices_Release(remote);
    char typeText[64], nameText[64], line[256];
    /* A failed call passes NULL, so its text logs as "null". */
    Narrow(SUCCEEDED(typeHr) ? type : NULL, typeText, sizeof typeText);
    Narrow(SUCCEEDED(nameHr) ? name : NULL, nameText, sizeof nameText);
    /* With type "Remote", name "Rindle" and the same failure code from both other calls, this
       gives the first line of the tests' kConnected. */
    snprintf(line, sizeof line, "site type=%s name=%s script=%08lx,%s,%s ui=%08lx", typeText, nameText,
             (unsigned long)scriptHr, scriptName ? "set" : "null", script ? "set" : "null", (unsigned long)uiHr);
    Log(line);
    SysFreeString(type);
    SysFreeString(name);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE Ole_GetClientSite(IOleObject* This, IOleClientSite** site) {
    (void)This;
    if (site) *site = NULL;
    return E_NOTIMPL;
}
static HRESULT STDMETHODCALLTYPE Ole_SetHostNames(IOleObject* This, LPCOLESTR a, LPCOLESTR b) {
    (void)This, (void)a, (void)b;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE Ole_Close(IOleObject* This, DWORD option) {
    (void)This, (void)option;
    Log("close");
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE Ole_DoVerb(IOleObject* This, LONG verb, LPMSG msg, IOleClientSite* site, LONG index,
                                            HWND parent, LPCRECT rect) {
    (void)This, (void)msg, (void)site, (void)index, (void)rect;
    char line[64];
    /* The parent is checked only with IsWindow; "window" means Rindle passed a live window handle. */
    snprintf(line, sizeof line, "verb %ld %s", (long)verb, IsWindow(parent) ? "window" : "no window");
    Log(line);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE Ole_GetMiscStatus(IOleObject* This, DWORD aspect, DWORD* status) {
    (void)This, (void)aspect;
    if (!status) return E_POINTER;
    *status = OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
}

static IOleObjectVtbl g_oleVtbl = {
    .QueryInterface = Ole_QueryInterface,
    .AddRef = Ole_AddRef,
    .Release = Ole_Release,
    .SetClientSite = Ole_SetClientSite,
    .GetClientSite = Ole_GetClientSite,
    .SetHostNames = Ole_SetHostNames,
    .Close = Ole_Close,
    .DoVerb = Ole_DoVerb,
    .GetMiscStatus = Ole_GetMiscStatus,
};

static HRESULT STDMETHODCALLTYPE Player_QueryInterface(IWMPPlayer4* This, REFIID iid, void** out) {
    return PlayerQuery(FromPlayer(This), iid, out);
}
static ULONG STDMETHODCALLTYPE Player_AddRef(IWMPPlayer4* This) { return InterlockedIncrement(&FromPlayer(This)->refs); }
static ULONG STDMETHODCALLTYPE Player_Release(IWMPPlayer4* This) { return PlayerRelease(FromPlayer(This)); }
DISPATCH_STUBS(IWMPPlayer4)
static HRESULT STDMETHODCALLTYPE Player_get_currentPlaylist(IWMPPlayer4* This, IWMPPlaylist** out) {
    (void)This;
    /* In "none" mode the call fails with no play list after logging "playlist refused"; otherwise
       it logs the item count and returns a new play list whose one reference belongs to the
       caller. */
    if (!out) return E_POINTER;
    *out = NULL;
    char line[64];
    if (Mode("none")) {
        Log("playlist refused");
        return E_FAIL;
    }
    snprintf(line, sizeof line, "playlist %d", g_itemCount);
    Log(line);
    Playlist* playlist = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *playlist);
    if (!playlist) return E_OUTOFMEMORY;
    playlist->iface.lpVtbl = &g_playlistVtbl;
    playlist->refs = 1;
    *out = &playlist->iface;
    return S_OK;
}

static IWMPPlayer4Vtbl g_playerVtbl = {
    .QueryInterface = Player_QueryInterface,
    .AddRef = Player_AddRef,
    .Release = Player_Release,
    .GetTypeInfoCount = StubIWMPPlayer4_GetTypeInfoCount,
    .GetTypeInfo = StubIWMPPlayer4_GetTypeInfo,
    .GetIDsOfNames = StubIWMPPlayer4_GetIDsOfNames,
    .Invoke = StubIWMPPlayer4_Invoke,
    .get_currentPlaylist = Player_get_currentPlaylist,
};

/* ---- class factory and exports ---- */

static HRESULT STDMETHODCALLTYPE Factory_QueryInterface(IClassFactory* This, REFIID iid, void** out) {
    /* The factory is one static object, so it hands itself out without counting a reference. */
    if (!out) return E_POINTER;
    *out = NULL;
    if (!IsEqualIID(iid, &IID_IUnknown) && !IsEqualIID(iid, &IID_IClassFactory)) return E_NOINTERFACE;
    *out = This;
    return S_OK;
}
/* Fixed values, as g_factory is static and never freed. */
static ULONG STDMETHODCALLTYPE Factory_AddRef(IClassFactory* This) {
    (void)This;
    return 2;
}
static ULONG STDMETHODCALLTYPE Factory_Release(IClassFactory* This) {
    (void)This;
    return 1;
}
/* With TEST_PLAYER_LATE_LOAD set, the control loads that library by its bare name, as a
 * real control's late loads do, and logs whether one was found and which folder was
 * current. */
static void LateLoad(void) {
    char name[MAX_PATH], line[2 * MAX_PATH];
    DWORD n = GetEnvironmentVariableA("TEST_PLAYER_LATE_LOAD", name, sizeof name);
    if (n == 0 || n >= sizeof name) return;
    /* A bare name is searched by the DLL search rules Rindle's process has in force, so the
       planted copy is found only if those rules reach the current folder or PATH. */
    HMODULE library = LoadLibraryA(name);
    Log(library ? "late load found" : "late load none");
    if (library) FreeLibrary(library);
    char folder[MAX_PATH];
    n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) return;
    /* line is twice MAX_PATH, room for "folder " and any path GetCurrentDirectoryA accepted above. */
    wsprintfA(line, "folder %s", folder);
    Log(line);
}

static HRESULT STDMETHODCALLTYPE Factory_CreateInstance(IClassFactory* This, IUnknown* outer, REFIID iid, void** out) {
    (void)This;
    if (!out) return E_POINTER;
    *out = NULL;
    if (outer) return CLASS_E_NOAGGREGATION;
    /* Runs before the mode is read and the player made, so it sees the folder current when Rindle
       creates the control. */
    LateLoad();
    if (Mode("empty")) {
        g_items = NULL, g_itemCount = 0;
    } else if (Mode("mixed")) {
        /* Fills 600 characters cycling from a to z and terminates them, each time a "mixed" player
           is made. */
        for (int i = 0; i < 600; ++i) g_longUrl[i] = L'a' + i % 26;
        g_longUrl[600] = L'\0';
        g_items = g_mixed, g_itemCount = (int)(sizeof g_mixed / sizeof g_mixed[0]);
    } else {
        g_items = kThree, g_itemCount = (int)(sizeof kThree / sizeof kThree[0]);
    }
    Player* player = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *player);
    if (!player) return E_OUTOFMEMORY;
    player->ole.lpVtbl = &g_oleVtbl;
    player->player.lpVtbl = &g_playerVtbl;
    /* refs starts at 1; PlayerQuery adds one for out and PlayerRelease drops the creation
       reference, leaving the caller the only one. If the query fails, that release frees the
       player and logs "released". */
    player->refs = 1;
    HRESULT hr = PlayerQuery(player, iid, out);
    PlayerRelease(player);
    return hr;
}
static HRESULT STDMETHODCALLTYPE Factory_LockServer(IClassFactory* This, BOOL lock) {
    (void)This, (void)lock;
    return S_OK;
}

/* Positional, in IClassFactoryVtbl's own order. */
static IClassFactoryVtbl g_factoryVtbl = {
    Factory_QueryInterface, Factory_AddRef, Factory_Release, Factory_CreateInstance, Factory_LockServer,
};
static IClassFactory g_factory = {&g_factoryVtbl};

__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = NULL;
    /* Only the player's class id is served; QueryInterface then gives the factory for IUnknown or
       IClassFactory. */
    if (!IsEqualCLSID(clsid, &CLSID_WindowsMediaPlayer)) return CLASS_E_CLASSNOTAVAILABLE;
    return IClassFactory_QueryInterface(&g_factory, iid, out);
}

/* S_FALSE tells COM the library cannot be unloaded now, so unloading requests leave it loaded. */
__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow(void) { return S_FALSE; }
