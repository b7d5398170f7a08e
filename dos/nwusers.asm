; nwusers: fills the client's user and group lists from the NetWare bindery: users with their full names,
; groups with their descriptions and members.
;
; Bindery calls are INT 21h AH=E3h with DS:SI = a request and ES:DI = a reply buffer, each starting with
; a length word (little-endian) that counts the bytes after it; the call answers a completion code in AL.
; Inside the packets, object ids and types are high byte first, and we keep them as the bytes they are.
; The result is the group scan's ending code, which is NO_SUCH_OBJECT (FCh) when both scans ran to their
; end, or the code of the scan that failed. Without a NetWare shell DOS answers the call itself (AL = 0,
; nothing written), so a scan is believed only when the reply's object id was written; one that was not
; ends the module with NO_BINDERY.

USERS_UNIQUE    equ 0           ; the bindery's names are unique, but their first 8 characters need not be
%include "userlist.inc"

BINDERY         equ 0E3h
SCAN_OBJECT     equ 37h
SCAN_PROPERTY   equ 3Ch
READ_PROPERTY   equ 3Dh
NO_SUCH_OBJECT  equ 0FCh
NO_BINDERY      equ 0FFh
UNSCANNED       equ 0FFFFh      ; both words of an object id that no reply wrote (it means "from the start")

TYPE_USER       equ 0100h       ; object type 1 as its two bytes lie in memory: 00h 01h
TYPE_GROUP      equ 0200h
USER_NAME_TEXT  equ 8           ; a user keeps the first 8 characters of its name, a group 12
GROUP_NAME_TEXT equ 12
OBJECT_NAME_SIZE equ 48
IDS_PER_SEGMENT equ 32          ; a GROUP_MEMBERS segment: 128 bytes of 4-byte ids

; Reply layouts, from the start of the reply buffer (the length word included).
SO_ID           equ 2           ; Scan Bindery Object: 4-byte id
SO_TYPE         equ 6
SO_NAME         equ 8           ; 48 bytes
SO_HAS_PROPERTIES equ 58
SO_SIZE         equ 59
SP_HAS_VALUE    equ 24          ; Scan Property
SP_SIZE         equ 26
RP_VALUE        equ 2           ; Read Property Value: 128 bytes
RP_MORE         equ 130         ; non-zero: another segment follows
RP_SIZE         equ 132
REQUEST_SIZE    equ 80

Scan:
        les di, [Users + L_LIST]        ; empty lists until the scans find something
        mov word [es:di + UL_COUNT], 1
        les di, [Groups + L_LIST]
        mov word [es:di + GL_COUNT], 1
        mov ax, TYPE_USER
        call StartScan
.user:
        cmp word [Users + L_COUNT], MAX_USERS
        jae .groups                     ; a full list ends the user scan as if it were complete
        call ScanObject
        test al, al
        jnz .usersEnded
        call ListUser
        jmp .user
.usersEnded:
        cmp al, NO_SUCH_OBJECT
        jne .out
.groups:
        mov ax, TYPE_GROUP
        call StartScan
.group:
        mov al, NO_SUCH_OBJECT
        cmp word [Groups + L_COUNT], MAX_GROUPS
        jae .out
        call ScanObject
        test al, al
        jnz .out
        call ListGroup
        jmp .group
.out:
        xor ah, ah
        ret

; ---- Listing -------------------------------------------------------------------------------------------
; The object just scanned becomes the next user: its name, its id and its full name.
ListUser:
        mov si, ObjectName
        mov cx, USER_NAME_TEXT
        xor ah, ah
        call TakeShortName
        mov si, NameBuffer
        mov bp, Users
        call AddToList
        mov bx, ax
        shl bx, 1
        shl bx, 1                       ; four bytes an id
        mov cx, [ObjectId]
        mov [UserIds + bx], cx
        mov cx, [ObjectId + 2]
        mov [UserIds + bx + 2], cx
        mov bx, FullNames
        call ReadIdentification
        ret

; The object just scanned becomes the next group: its name, its description and its members.
ListGroup:
        mov si, ObjectName
        mov cx, GROUP_NAME_TEXT
        xor ah, ah
        call TakeShortName
        mov si, NameBuffer
        mov bp, Groups
        call AddToList
        mov bx, GroupNotes
        call ReadIdentification
        call ReadMembers
        ret

; Clears long-name slot AX of the table at [BX] and, when the object has an IDENTIFICATION value, writes
; its first 60 bytes there. Keeps AX.
ReadIdentification:
        xor si, si
        call WriteLongName
        cmp byte [HasProperties], 0
        je .out
        push ax
        push bx
        mov al, SCAN_PROPERTY
        call BeginObjectRequest
        mov ax, 0FFFFh                  ; the first property
        stosw
        stosw
        mov si, Identification
        call AppendString
        call CallBindery
        test al, al
        jnz .none
        cmp byte [Reply + SP_HAS_VALUE], 0
        je .none
        mov al, READ_PROPERTY
        call BeginObjectRequest
        mov al, 1
        stosb
        mov si, Identification
        call AppendString
        call CallBindery
        test al, al
        jnz .none
        pop bx
        pop ax
        mov si, Reply + RP_VALUE
        call WriteLongName
        ret
.none:
        pop bx
        pop ax
.out:
        ret

; Reads GROUP_MEMBERS of the group just listed (slot AX), segment after segment while the bindery says
; more follow, and sets the bit of every listed user among them. Members we did not list are ignored.
ReadMembers:
        mov [GroupSlot], ax
        mov bx, Groups + L_LIST
        mov cx, MEMBER_SET_SIZE
        mov dx, GL_MEMBERS
        call SlotAddress
        mov [MemberSet], di
        mov [MemberSet + 2], es
        mov cx, MEMBER_SET_SIZE
        xor al, al
        rep stosb
        mov byte [SegmentNumber], 1
.segment:
        mov al, READ_PROPERTY
        call BeginObjectRequest
        mov al, [SegmentNumber]
        stosb
        mov si, GroupMembers
        call AppendString
        call CallBindery
        test al, al
        jnz .out
        mov si, Reply + RP_VALUE
        mov cx, IDS_PER_SEGMENT
.id:
        mov ax, [si]
        or ax, [si + 2]
        jz .segmentDone                 ; a zero id ends the segment
        call MarkMember
        add si, 4
        loop .id
.segmentDone:
        cmp byte [Reply + RP_MORE], 0
        je .out
        inc byte [SegmentNumber]
        jnz .segment                    ; 255 segments are all a property can have
.out:
        push cs
        pop es
        ret

; Sets the member bit of the listed user whose id is at DS:SI, if there is one.
MarkMember:
        push ax
        push bx
        push cx
        push di
        push es
        mov cx, [Users + L_COUNT]
        jcxz .out
        xor bx, bx
.user:
        mov ax, [UserIds + bx]
        cmp ax, [si]
        jne .next
        mov ax, [UserIds + bx + 2]
        cmp ax, [si + 2]
        je .found
.next:
        add bx, 4
        loop .user
        jmp .out
.found:
        shr bx, 1
        shr bx, 1                       ; the user's slot
        mov cl, bl
        and cl, 7
        mov al, 1
        shl al, cl
        mov cl, 3
        shr bx, cl
        les di, [MemberSet]
        or [es:di + bx], al
.out:
        pop es
        pop di
        pop cx
        pop bx
        pop ax
        ret

; ---- Bindery calls -------------------------------------------------------------------------------------
; Makes the next ScanObject start from the beginning, for objects of type AX.
StartScan:
        mov [ScanType], ax
        mov word [LastId], UNSCANNED
        mov word [LastId + 2], UNSCANNED
        ret

; Scan Bindery Object for the next object named "*" of ScanType after LastId. AL = the completion code;
; on success LastId, ObjectId, ObjectType, ObjectName and HasProperties describe the object.
ScanObject:
        push cs
        pop es
        mov di, Request + 2
        mov al, SCAN_OBJECT
        stosb
        mov ax, [LastId]
        stosw
        mov ax, [LastId + 2]
        stosw
        mov ax, [ScanType]
        stosw
        mov al, 1
        stosb
        mov al, '*'
        stosb
        mov word [Reply + SO_ID], UNSCANNED
        mov word [Reply + SO_ID + 2], UNSCANNED
        call CallBindery
        test al, al
        jnz .out
        mov al, NO_BINDERY
        cmp word [Reply + SO_ID], UNSCANNED
        jne .answered
        cmp word [Reply + SO_ID + 2], UNSCANNED
        je .out
.answered:
        mov si, Reply + SO_ID
        mov di, ObjectId
        movsw
        movsw
        mov ax, [ObjectId]
        mov [LastId], ax
        mov ax, [ObjectId + 2]
        mov [LastId + 2], ax
        mov ax, [Reply + SO_TYPE]
        mov [ObjectType], ax
        mov si, Reply + SO_NAME
        mov di, ObjectName
        mov cx, OBJECT_NAME_SIZE
        rep movsb
        mov di, ObjectName              ; its length: up to the first NUL, at most 48
        mov cx, OBJECT_NAME_SIZE
        xor al, al
        repne scasb
        jne .full
        inc cx
.full:
        mov ax, OBJECT_NAME_SIZE
        sub ax, cx
        mov [ObjectNameLength], al
        mov al, [Reply + SO_HAS_PROPERTIES]
        mov [HasProperties], al
        xor al, al
.out:
        ret

; Starts a property request for the object just scanned: subfunction AL, its type and its name. Leaves
; ES:DI at the next free byte of the request.
BeginObjectRequest:
        push cs
        pop es
        mov di, Request + 2
        stosb
        mov ax, [ObjectType]
        stosw
        mov al, [ObjectNameLength]
        stosb
        xor ch, ch
        mov cl, al
        mov si, ObjectName
        rep movsb
        ret

; Appends the counted string at SI (a length byte, then the characters) at ES:DI.
AppendString:
        lodsb
        stosb
        xor ch, ch
        mov cl, al
        rep movsb
        ret

; Sends the request that ends at DI; AL = the completion code, the answer in Reply.
CallBindery:
        mov ax, di
        sub ax, Request + 2
        mov [Request], ax
        mov word [Reply], RP_SIZE - 2
        push cs
        pop es
        mov si, Request
        mov di, Reply
        mov ax, BINDERY << 8            ; AL = 0, as DOS leaves it when no shell takes the call
        int 21h
        push cs
        pop es
        ret

Identification  db 14, "IDENTIFICATION"
GroupMembers    db 13, "GROUP_MEMBERS"
        align 2
ScanType        dw 0
LastId          dd 0
ObjectId        dd 0
ObjectType      dw 0
GroupSlot       dw 0
MemberSet       dd 0
ObjectNameLength db 0
HasProperties   db 0
SegmentNumber   db 0
ObjectName      times OBJECT_NAME_SIZE db 0
        align 2
Request         times REQUEST_SIZE db 0
Reply           times RP_SIZE db 0
UserIds         times MAX_USERS * 4 db 0

        USER_LIST_DATA
