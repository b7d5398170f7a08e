; vinusers: fills the client's user list with the StreetTalk names of the caller's own group and
; organisation, and leaves its group list empty.
;
; StreetTalk calls are the VINES service interrupt with AX = 7, BX = the function and DS:DX = its area;
; AX comes back 0 when the call succeeded. The enumeration request's layout is written down in the
; project's notes on the DOS modules.
;
; Result: 0 when VINES is not there (nothing is touched), 1 when the caller's own StreetTalk name cannot be
; read (or names no group), LISTED once the names have been enumerated.

USERS_UNIQUE    equ 1           ; two full names with one short name give one user, the first
%include "userlist.inc"
%include "vines.inc"

STREETTALK      equ 7           ; AX for every call
ST_OWN_NAME     equ 5
ST_ENUMERATE    equ 8
NOT_PRESENT     equ 0
UNREADABLE      equ 1
LISTED          equ 2

AT_SIGN         equ '@'
OWN_NAME_SIZE   equ 1024
PATTERN_TEXT    equ 64          ; the most of the own name's "@group@organisation" that goes in the pattern
RESULT_NAMES    equ 16          ; the result area holds 16 names of 64 bytes
RESULT_NAME_SIZE equ 64
USER_NAME_TEXT  equ 8
; A directory that never says it is done is still left after this many batches.
MAX_BATCHES     equ MAX_USERS

; The enumeration request.
EN_DONE         equ 0           ; 0 while more names follow; VINES sets it with the last batch
EN_PATTERN      equ 2           ; far pointer
EN_SCOPE        equ 6           ; 300
EN_KIND         equ 8           ; 1
EN_RESERVED     equ 10          ; 0
EN_RESULTS      equ 12          ; far pointer to the result area
EN_COUNT        equ 16          ; how many names VINES put there
EN_CONTINUE     equ 18          ; 6 bytes that VINES keeps its place in; we only pass them back
ENUMERATE_SIZE  equ 24

Scan:
        call VinesFindInterrupt
        jnc .found
        mov ax, NOT_PRESENT
        ret
.found:
        mov [StreetTalkInterrupt + 1], al
        call ClearLists
        mov bx, ST_OWN_NAME
        mov dx, OwnName
        call StreetTalk
        test ax, ax
        jnz .unreadable
        call BuildPattern
        jc .unreadable
        les di, [Users + L_LIST]        ; no users yet: the count word holds the count plus one
        mov word [es:di + UL_COUNT], 1
        push cs
        pop es
        call Enumerate
        mov ax, LISTED
        ret
.unreadable:
        mov ax, UNREADABLE
        ret

; Empties the group list, its 48 slots (name, index word, description) included.
ClearLists:
        les di, [Groups + L_LIST]
        mov word [es:di + GL_COUNT], 0
        push di
        add di, GL_INDEX
        mov cx, MAX_GROUPS
        xor ax, ax
        rep stosw
        pop di
        add di, GL_NAMES
        mov cx, MAX_GROUPS * SHORT_NAME_SIZE
        rep stosb
        les di, [GroupNotes]
        mov cx, MAX_GROUPS * LONG_NAME_SIZE
        rep stosb
        push cs
        pop es
        ret

; Raises the StreetTalk call BX with DS:DX; AX = 0 when it succeeded.
StreetTalk:
        push bx
        push cx
        push dx
        push si
        push di
        push bp
        push es
        mov ax, STREETTALK
StreetTalkInterrupt:
        int 0                           ; the number is patched in once VINES is found
        pop es
        pop bp
        pop di
        pop si
        pop dx
        pop cx
        pop bx
        ret

; Pattern = "*" and the own name from its first at sign on, at most PATTERN_TEXT characters of it, so that
; every name of the own group and organisation matches. CF set when the own name has no at sign within
; its area. Nothing VINES wrote is trusted to be terminated.
BuildPattern:
        mov byte [OwnName + OWN_NAME_SIZE], 0
        mov di, OwnName
        mov cx, OWN_NAME_SIZE
.find:
        mov al, [di]
        test al, al
        jz .none
        cmp al, AT_SIGN
        je .found
        inc di
        loop .find
.none:
        stc
        ret
.found:
        mov si, di
        mov di, Pattern
        mov al, '*'
        stosb
        mov cx, PATTERN_TEXT
.copy:
        lodsb
        test al, al
        jz .end
        stosb
        loop .copy
.end:
        xor al, al
        stosb
        clc
        ret

; Asks for the names batch after batch and lists them, until VINES fails or says it is done, a batch comes
; back empty, the list is full, or MAX_BATCHES have been asked for.
Enumerate:
        mov di, EnumerateRequest
        mov cx, ENUMERATE_SIZE
        xor al, al
        rep stosb
        mov word [EnumerateRequest + EN_PATTERN], Pattern
        mov [EnumerateRequest + EN_PATTERN + 2], cs
        mov word [EnumerateRequest + EN_SCOPE], 300
        mov word [EnumerateRequest + EN_KIND], 1
        mov word [EnumerateRequest + EN_RESULTS], Results
        mov [EnumerateRequest + EN_RESULTS + 2], cs
        mov word [Batches], 0
.batch:
        cmp word [Users + L_COUNT], MAX_USERS
        jae .out
        cmp word [Batches], MAX_BATCHES
        jae .out
        inc word [Batches]
        mov word [EnumerateRequest + EN_COUNT], 0
        mov bx, ST_ENUMERATE
        mov dx, EnumerateRequest
        call StreetTalk
        test ax, ax
        jnz .out
        mov cx, [EnumerateRequest + EN_COUNT]
        cmp cx, RESULT_NAMES            ; the area holds no more than this, whatever the count says
        jbe .counted
        mov cx, RESULT_NAMES
.counted:
        jcxz .out
        mov si, Results
.name:
        call ListName
        cmp word [Users + L_COUNT], MAX_USERS
        jae .out
        add si, RESULT_NAME_SIZE
        loop .name
        cmp word [EnumerateRequest + EN_DONE], 0
        je .batch
.out:
        ret

; Lists the StreetTalk name at SI (64 bytes, not trusted to be terminated) under its short name, the part
; before its first at sign, unless that is empty or listed already. Keeps CX and SI.
ListName:
        push cx
        mov cx, USER_NAME_TEXT
        mov ah, AT_SIGN
        call TakeShortName
        cmp byte [NameBuffer], 0
        je .out
        push si
        mov si, NameBuffer
        mov bp, Users
        call AddToList
        pop si
        jc .out
        push bx
        mov bx, FullNames
        mov di, FullNameBuffer          ; the full name, cut at the end of its 64 bytes
        push si
        mov cx, RESULT_NAME_SIZE
        rep movsb
        mov byte [di], 0
        mov si, FullNameBuffer
        call WriteLongName
        pop si
        pop bx
.out:
        pop cx
        ret

        align 2
Batches         dw 0
EnumerateRequest times ENUMERATE_SIZE db 0
Pattern         times 1 + PATTERN_TEXT + 1 db 0
FullNameBuffer  times RESULT_NAME_SIZE + 1 db 0
Results         times RESULT_NAMES * RESULT_NAME_SIZE db 0
OwnName         times OWN_NAME_SIZE + 1 db 0

        USER_LIST_DATA
